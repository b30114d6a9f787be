#!/usr/bin/env bash
# The runner's --ads option picks how the stand-in adverts behave; a mode it does not know is a
# bad command line.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin" --help >"$tmp/help" 2>&1
grep -q -- "--ads MODE" "$tmp/help" || { echo "FAIL: --help does not list --ads"; exit 1; }
"$bin" --headless --frames 2 --ads sometimes --data-dir "$tmp/data" 2>"$tmp/err"
rc=$?
if [ "$rc" -ne 2 ] || ! grep -q "unknown advert mode 'sometimes'" "$tmp/err"; then
    echo "FAIL: an unknown advert mode gave exit $rc and: $(cat "$tmp/err")"
    exit 1
fi
for mode in fill nofill faildisplay cancel neverend; do
    "$bin" --headless --frames 24 --ads "$mode" --data-dir "$tmp/data-$mode" 2>"$tmp/err"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: --ads $mode gave exit $rc: $(cat "$tmp/err")"; exit 1; }
done
echo "ok: --ads takes its five modes and refuses others"
