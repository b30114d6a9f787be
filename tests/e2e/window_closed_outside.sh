#!/usr/bin/env bash
# The window destroyed from outside (another client destroys it; the server cuts the game's
# connection) closes the game through the same quit path as closing the window: exit 0, no X
# error, and the screenshot the quit path leaves after its last frame; on a bare display and under
# a window manager, which has the window inside a frame of its own.
set -u
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
for tool in xvfb-run:xvfb xdotool:xdotool openbox:openbox; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAIL: ${tool%%:*} is not installed (package ${tool#*:})"; exit 1; }
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/close.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; how="$3"; wm="$4"
export HOME="$NL_HOME"
"$bin" --data-dir "$tmp/data-$how" --screenshot "$tmp/$how.png" 2>"$tmp/$how.err" &
pid=$!
wid=""
for _ in $(seq 100); do
    wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { kill "$pid"; echo "no window" >>"$tmp/$how.err"; echo 9 >"$tmp/$how.rc"; [ "$wm" = yes ] && openbox --exit; exit 9; }
sleep 1
# NOTE: SDL may replace the window it first shows by another (the renderer's), and a busy machine
# can let the search see the first one; an action on a window that is gone fails, so look again.
for _ in $(seq 20); do
    wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
    [ -n "$wid" ] && xdotool "$how" "$wid" 2>>"$tmp/$how.xdotool" && break
    sleep 0.5
done
wait "$pid"
echo "$?" >"$tmp/$how.rc"
[ "$wm" = yes ] && openbox --exit
exit 0
INNER
export NL_HOME="$HOME"
for wm in no yes; do
    for how in windowclose windowkill; do
        rm -rf "$tmp/$how".* "$tmp/data-$how"
        # Window checks run side by side; xvfb-run -a alone races them for the first free display,
        # so each starts its search at a number of its own. The window manager, with its files
        # under the check's folder, starts the run once it manages windows.
        run=(bash "$tmp/close.sh" "$bin" "$tmp" "$how" "$wm")
        [ "$wm" = yes ] && run=(env HOME="$tmp" openbox --sm-disable --startup "$(printf '%q ' "${run[@]}")")
        timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" "${run[@]}" >/dev/null 2>&1
        rc="$(cat "$tmp/$how.rc" 2>/dev/null)"
        where="$how$([ "$wm" = yes ] && echo " under a window manager")"
        [ "$rc" = 0 ] || { echo "FAIL: $where gave exit ${rc:-none (it never ended)}: $(cat "$tmp/$how.err")"; exit 1; }
        if grep -q "X Error\|X connection\|X IO error" "$tmp/$how.err"; then
            echo "FAIL: $where reported an X error: $(cat "$tmp/$how.err")"
            exit 1
        fi
        [ -s "$tmp/$how.png" ] || { echo "FAIL: after $where the quit path left no screenshot"; exit 1; }
        echo "ok: $where closes the game cleanly"
    done
done
