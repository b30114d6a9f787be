#!/usr/bin/env bash
# The game binary runs 48 frames headless, closes through its quit path and leaves a screenshot.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

timeout 60 "$bin" --headless --frames 48 --data-dir "$tmp/data" --screenshot "$tmp/last.png" 2>"$tmp/err"
rc=$?
cat "$tmp/err" >&2
stats="$("$2/tests/nl_png_stats" "$tmp/last.png" 2>&1)"
colours="${stats##* }"
if [ "$rc" -eq 0 ] && [ "${stats% *}" = "640 1120" ] && [ "$colours" -gt 16 ] 2>/dev/null; then
    echo "ok: exit 0, a 640 x 1120 screenshot with $colours colours"
else
    echo "FAIL: exit $rc, screenshot: $stats"
    exit 1
fi
[ -d "$tmp/data" ] || { echo "FAIL: the data folder was not created"; exit 1; }

printf '1 down 10 10\n2 jump\n' >"$tmp/bad.txt"
timeout 60 "$bin" --headless --frames 4 --input "$tmp/bad.txt" 2>"$tmp/err"
rc=$?
if [ "$rc" -eq 0 ] || ! grep -q "bad.txt:2: unknown action 'jump'" "$tmp/err"; then
    echo "FAIL: a bad input line gave exit $rc and: $(cat "$tmp/err")"
    exit 1
fi
echo "ok: a bad input line is named"

# Without a frame budget the run goes on until it is told to stop, and stops through its quit path.
timeout 60 "$bin" --headless --data-dir "$tmp/data" 2>"$tmp/err" &
pid=$!
sleep 0.5
kill -TERM "$pid"
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "FAIL: a stopped endless run gave exit $rc: $(cat "$tmp/err")"
    exit 1
fi
echo "ok: an endless run stops cleanly on SIGTERM"
