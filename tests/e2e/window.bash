# Helpers of the window checks, sourced by them (not a check of its own): the game's window and
# clicks at stage points through the window's letterbox fit.

# Sets wid to the game's window, waiting for it up to 5 s; false when none opens.
findWindow() {
    wid=""
    for _ in $(seq 50); do
        wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
        [ -n "$wid" ] && return 0
        sleep 0.1
    done
    return 1
}

# click X Y: a press and a release at the stage point (X, Y) of the window wid.
click() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v sx="$1" -v sy="$2" 'BEGIN {
        s = (w / 640 < h / 1120) ? w / 640 : h / 1120;
        printf "%d %d\n", (w - 640 * s) / 2 + sx * s, (h - 1120 * s) / 2 + sy * s }')
    xdotool mousemove --window "$wid" "$x" "$y" mousedown 1 sleep 0.1 mouseup 1
}
