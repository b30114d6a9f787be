#!/usr/bin/env bash
# The window destroyed from outside (another client destroys it; the server cuts the game's
# connection) closes the game through the same quit path as closing the window: exit 0, no X
# error, and the screenshot the quit path leaves after its last frame.
set -u
bin="$1"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (package xdotool)"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/close.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; how="$3"
"$bin" --data-dir "$tmp/data-$how" --screenshot "$tmp/$how.png" 2>"$tmp/$how.err" &
pid=$!
wid=""
for _ in $(seq 100); do
    wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { kill "$pid"; echo "no window" >>"$tmp/$how.err"; exit 9; }
sleep 1
# NOTE: SDL may replace the window it first shows by another (the renderer's), and a busy machine
# can let the search see the first one; an action on a window that is gone fails, so look again.
for _ in $(seq 20); do
    wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
    [ -n "$wid" ] && xdotool "$how" "$wid" 2>>"$tmp/$how.xdotool" && break
    sleep 0.5
done
wait "$pid"
INNER
for how in windowclose windowkill; do
    # Window checks run side by side; xvfb-run -a alone races them for the first free display, so
    # each starts its search at a number of its own.
    timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" bash "$tmp/close.sh" "$bin" "$tmp" "$how"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: $how gave exit $rc: $(cat "$tmp/$how.err")"; exit 1; }
    if grep -q "X Error\|X connection\|X IO error" "$tmp/$how.err"; then
        echo "FAIL: $how reported an X error: $(cat "$tmp/$how.err")"
        exit 1
    fi
    [ -s "$tmp/$how.png" ] || { echo "FAIL: after $how the quit path left no screenshot"; exit 1; }
    echo "ok: $how closes the game cleanly"
done
