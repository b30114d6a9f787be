#!/usr/bin/env bash
# A damaged symbol file among the installed assets stops the start with exit 1 and a message that
# names the file: a number too large for its type, and a text file outside the symbol folder.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
src="$(cd "$(dirname "$0")/../.." && pwd)"

# An installation: the binary, its master database and its assets side by side.
cp "$bin" "$tmp/nabelune"
cp "$2/nabeluneDB_Master.db" "$tmp/"
failed=0
check() { # FILE-CONTENT WORDS...
    rm -rf "$tmp/assets"
    cp -r "$src/assets" "$tmp/assets"
    printf '%s\n' "$1" >"$tmp/assets/symbols/zz_damaged.json"
    shift
    timeout 60 "$tmp/nabelune" --headless --frames 2 --data-dir "$tmp/data" 2>"$tmp/err"
    rc=$?
    ok=1
    [ "$rc" -eq 1 ] || ok=0
    for w in zz_damaged.json "$@"; do grep -qF -- "$w" "$tmp/err" || ok=0; done
    if [ "$ok" -eq 1 ]; then
        echo "ok: exit 1 naming the file: $(head -c 200 "$tmp/err")"
    else
        echo "FAIL: exit $rc and: $(cat "$tmp/err")"
        failed=1
    fi
}
check '{"symbols":{"A":{"kind":"clip","frames":20E8604}}}' "20E8604"
check '{"symbols":{"B":{"kind":"sprite","children":[{"text":{"file":"../../nabeluneDB_Master.db"}}]}}}' "outside"
exit "$failed"
