#!/usr/bin/env bash
# The folders of src/ in their layers, top first: a file includes only from its own folder and
# from folders on lower lines, so no two folders depend on each other, directly or through others.
# Folders on one line include nothing of each other. Files at the top of src/ (main.cpp) sit above
# every folder. Prints every include that breaks the order as FILE:LINE and exits 1 if there is one.
#     tools/check-layers.sh [SRC_DIR]
set -u
LAYERS='
app
title
quiz
game
popups
lane
state ads
save sound
shell
platform
'
src="${1:-$(dirname "$0")/../src}"
cd "$src" 2>/dev/null || { echo "check-layers: no folder $src" >&2; exit 2; }

status=0
for dir in */; do
    dir="${dir%/}"
    [ -d "$dir" ] || continue
    if ! printf '%s\n' $LAYERS | grep -qxF "$dir"; then
        echo "src/$dir: a folder the layer order does not name (add it in tools/check-layers.sh)"
        status=1
    fi
done

find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) -printf '%P\0' |
    LC_ALL=C sort -z | xargs -0 -r awk -v layers="$LAYERS" '
BEGIN {
    n = split(layers, lines, "\n")
    rank = 0
    for (i = 1; i <= n; ++i) {
        if (lines[i] ~ /^[ \t]*$/)
            continue
        ++rank
        m = split(lines[i], names, /[ \t]+/)
        for (j = 1; j <= m; ++j)
            if (names[j] != "")
                level[names[j]] = rank
    }
    bad = 0
}
FNR == 1 {
    from = index(FILENAME, "/") ? substr(FILENAME, 1, index(FILENAME, "/") - 1) : ""
    # The top of src/ sits above every line; an unnamed folder was reported already.
    mine = from == "" ? 0 : (from in level ? level[from] : -1)
}
mine >= 0 && /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    inc = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", inc)
    sub(/[">].*$/, "", inc)
    if (!index(inc, "/"))
        next # a file of the own folder, or an outside header
    to = substr(inc, 1, index(inc, "/") - 1)
    if (!(to in level) || to == from || level[to] > mine)
        next # an outside header (nlohmann/json.hpp), the own folder, or a folder below
    printf "src/%s:%d: #include \"%s\": %s may not include %s (%s)\n", FILENAME, FNR, inc,
           from, to, level[to] == mine ? "beside it on its line" : "above it"
    bad = 1
}
END { exit bad }
' || status=1
exit "$status"
