#!/usr/bin/env bash
# Share and links say what they did, headless, as a player taps them on a fresh install's title:
# after agreeing to the consent popup, its share button keeps the text and picture in the data
# folder's shares/ and the notice over the screen (a dark card low on it, at stage (30, 1100))
# says so, then goes away on its own; its privacy link goes to xdg-open (here one that finds no
# browser) and the notice says the link did not open.
set -u
bin="$1"
stats="$2/tests/nl_png_stats"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/bin"
printf '#!/bin/sh\necho "$@" >>"%s/xdg-open.log"\nexit 3\n' "$tmp" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
cat >"$tmp/input" <<'EOF'
40 down 450 860    # agree
41 up 450 860
80 down 320 1048   # the title's share button
81 up 320 1048
300 down 163 -33   # the privacy link, above the stage on this screen
301 up 163 -33
EOF
PATH="$tmp/bin:$PATH" timeout 60 "$bin" --headless --frames 420 --input "$tmp/input" --data-dir "$tmp/data" \
    --screenshots "$tmp/shots" --every 12 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the run exited $rc: $(cat "$tmp/err")"; exit 1; }
card() { "$stats" "$tmp/shots/frame_000$1.png" 30 1100; }

shopt -s nullglob
texts=("$tmp/data/shares/"*.txt)
pictures=("$tmp/data/shares/"*.png)
[ "${#texts[@]}" -eq 1 ] && [ "${#pictures[@]}" -eq 1 ] ||
    { echo "FAIL: the share kept ${#texts[@]} text(s) and ${#pictures[@]} picture(s)"; exit 1; }
"$stats" "${pictures[0]}" >/dev/null || { echo "FAIL: the kept picture is not a PNG"; exit 1; }
bad=0
if [ "$(card 072)" = 263238 ]; then
    echo "FAIL: a notice shows before the share"; bad=1
elif [ "$(card 096)" != 263238 ]; then
    echo "FAIL: no notice says what the share did ($(card 096))"; bad=1
elif [ "$(card 240)" = 263238 ]; then
    echo "FAIL: the share's notice never went away"; bad=1
else
    echo "ok: the share kept its text and picture, and its notice showed, then went away on its own"
fi
if ! grep -q "privacy" "$tmp/xdg-open.log" 2>/dev/null; then
    echo "FAIL: the link never reached xdg-open"; bad=1
elif [ "$(card 324)" != 263238 ]; then
    echo "FAIL: no notice says the link did not open ($(card 324))"; bad=1
else
    echo "ok: a link that no browser took says so"
fi
exit "$bad"
