#!/usr/bin/env bash
# The real window opens under a virtual X server, runs 48 frames (two seconds) and closes cleanly.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null; then
    echo "FAIL: xvfb-run is not installed (package xvfb)"
    exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

start=$(date +%s%N)
# Window checks run side by side; xvfb-run -a alone races them for the first free display, so
# each starts its search at a number of its own.
timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" "$bin" --frames 48 --data-dir "$tmp/data" --screenshot "$tmp/last.png" 2>"$tmp/err"
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
cat "$tmp/err" >&2
stats="$("$2/tests/nl_png_stats" "$tmp/last.png" 2>&1)"
colours="${stats##* }"
if [ "$rc" -eq 0 ] && [ "${stats% *}" = "640 1120" ] && [ "$colours" -gt 16 ] 2>/dev/null; then
    echo "ok: exit 0, a 640 x 1120 screenshot with $colours colours"
else
    echo "FAIL: exit $rc, screenshot: $stats"
    exit 1
fi
# 48 frames at 24 per second: the window paces itself instead of rushing.
if [ "$elapsed_ms" -lt 1800 ]; then
    echo "FAIL: 48 frames took only ${elapsed_ms} ms"
    exit 1
fi
echo "ok: ran for ${elapsed_ms} ms"
