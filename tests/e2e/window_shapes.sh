#!/usr/bin/env bash
# A window of any shape shows the device's whole screen. In the real window (under Xvfb, with a
# window manager that can maximise it) resized to 1000 x 1000, 800 x 600 and 300 x 500 and then
# maximised, the picture keeps the proportions it has in the default window, fills the window's
# width or height and is centred, with black bars on the two other sides; and clicks through that
# fit land on their targets: in the maximised window they agree to the consent popup and tap to
# start, and the main game starts.
set -u
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
for tool in xvfb-run:xvfb xdotool:xdotool openbox:openbox; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAIL: ${tool%%:*} is not installed (package ${tool#*:})"; exit 1; }
done
tmp="$(mktemp -d)"
export NL_WINDOW_LIB="$(cd "$(dirname "$0")" && pwd)/window.bash"
export NL_XWINDOW="$(cd "$2" && pwd)/tests/nl_xwindow"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/run.sh" <<'INNER'
#!/usr/bin/env bash
# Started by the window manager once it manages windows: SDL waits without end for a window
# to be mapped that a window manager coming up at the same moment may never map.
bin="$1"; tmp="$2"
export HOME="$NL_HOME"
source "$NL_WINDOW_LIB"
"$bin" --trace-scenes --data-dir "$tmp/data" >"$tmp/game.out" 2>"$tmp/game.err" &
pid=$!
# settle NAME W H: waits (up to 10 s) until the window has W x H pixels (any size when W is 0) and
# two shots a fifth of a second apart show the same picture box, then records it as NAME.
settle() {
    local a b
    for _ in $(seq 50); do
        a="$("$NL_XWINDOW" shot "$wid" 2>/dev/null)"
        sleep 0.2
        b="$("$NL_XWINDOW" shot "$wid" "$tmp/$1.png" 2>/dev/null)"
        if [ -n "$b" ] && [ "$a" = "$b" ] && { [ "$2" = 0 ] || [ "${b% * * * *}" = "$2 $3" ]; }; then
            echo "$1 $b" >>"$tmp/shapes"
            return 0
        fi
    done
    echo "$1: never settled at $2 x $3 (last shot: ${b:-none})" >>"$tmp/shapes"
    return 1
}
if findWindow; then
    # The title, past its curtain.
    for _ in $(seq 100); do grep -q TitleScene "$tmp/game.out" && break; sleep 0.2; done
    sleep 2
    settle default 0 0
    for shape in 1000x1000 800x600 300x500; do
        # Wholly on the screen, where the display server can show it.
        xdotool windowmove "$wid" 0 0 windowsize "$wid" "${shape%x*}" "${shape#*x}"
        settle "$shape" "${shape%x*}" "${shape#*x}"
    done
    for _ in $(seq 20); do
        "$NL_XWINDOW" maximize "$wid"
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [ "$WIDTH" -gt 1000 ] && break
    done
    settle maximised 0 0
    # Agree, then tap to start, until the main game starts.
    for _ in $(seq 10); do
        grep -q GameScene "$tmp/game.out" && break
        click 450 860
        sleep 0.5
        click 320 790
        sleep 2
    done
    xdotool windowclose "$wid"
else
    echo "start: no window opened" >>"$tmp/shapes"
    kill "$pid"
fi
wait "$pid"
echo "$?" >"$tmp/game.rc"
openbox --exit
INNER
# Window checks run side by side; xvfb-run -a alone races them for the first free display, so
# each starts its search at a number of its own.
# The window manager keeps its files under the check's folder.
NL_HOME="$HOME" HOME="$tmp" timeout 100 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" \
    openbox --sm-disable --startup "$(printf 'bash %q %q %q' "$tmp/run.sh" "$bin" "$tmp")" >/dev/null 2>&1
touch "$tmp/shapes"
cat "$tmp/shapes"
# Each line: NAME W H X Y BOXW BOXH, the window's size and its picture's box.
awk '
    NF != 7 || $2 !~ /^[0-9]+$/ { print "FAIL: " $0; bad = 1; next }
    $1 == "default" { aspect = $6 / $7; print "ok: the default window " $2 " x " $3 " shows a picture of " $6 " x " $7; next }
    {
        name = $1; w = $2; h = $3; x = $4; y = $5; bw = $6; bh = $7
        why = ""
        if (!aspect) why = "no default picture to compare with"
        else if (bw != w && bh != h) why = "fills neither the width nor the height"
        else if ((bw - bh * aspect) ^ 2 > 4) why = "not the default picture'"'"'s proportions"
        else if ((2 * x + bw - w) ^ 2 > 4 || (2 * y + bh - h) ^ 2 > 4) why = "not centred"
        if (why != "") { print "FAIL: " name " (" w " x " h "): the picture " bw " x " bh " at " x "," y " is " why; bad = 1 }
        else print "ok: " name " (" w " x " h ") shows a picture of " bw " x " bh " at " x "," y
    }
    END { if (!aspect) print "FAIL: no picture of the default window"; exit bad || !aspect }' "$tmp/shapes" || exit 1
rc="$(cat "$tmp/game.rc" 2>/dev/null)"
[ "$rc" = 0 ] ||
    { echo "FAIL: the windowed run exited ${rc:-by a timeout}: $(cat "$tmp/game.err")"; exit 1; }
grep -q "^maximised" "$tmp/shapes" || { echo "FAIL: the window was never maximised"; exit 1; }
scenes="$(awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/game.out")"
[ "$scenes" = "TitleScene GameScene" ] ||
    { echo "FAIL: clicks through the maximised window's fit did not start the game: $scenes"; exit 1; }
echo "ok: clicks through the maximised window's fit agree and start the main game"
