# Helpers of the window checks, sourced by them (not a check of its own): the game's window and
# clicks at stage points through the window's fit. The window shows the device's screen (NL_SCREEN,
# "W H" in device pixels, the Android device's unless told) scaled to fit and centred, and the stage
# fitted and centred in that screen.

# Sets wid to the game's window, waiting for it up to 5 s; false when none opens. Only a window
# that is shown counts: SDL may make and drop one of the same name while it starts.
findWindow() {
    wid=""
    for _ in $(seq 50); do
        wid="$(xdotool search --onlyvisible --name '^Nabelune$' 2>/dev/null | head -1)"
        [ -n "$wid" ] && return 0
        sleep 0.1
    done
    return 1
}

# click X Y: a press and a release at the stage point (X, Y) of the window wid.
click() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r x y < <(stagePoint "$WIDTH" "$HEIGHT" "$1" "$2")
    xdotool mousemove --window "$wid" "$x" "$y" mousedown 1 sleep 0.1 mouseup 1
}

# stagePoint W H X Y: where the stage point (X, Y) lies in a window of W x H pixels.
stagePoint() {
    read -r dw dh <<<"${NL_SCREEN:-1080 2400}"
    awk -v w="$1" -v h="$2" -v sx="$3" -v sy="$4" -v dw="$dw" -v dh="$dh" 'BEGIN {
        d = (dw / 640 < dh / 1120) ? dw / 640 : dh / 1120
        vw = dw / d; vh = dh / d
        s = (w / vw < h / vh) ? w / vw : h / vh
        printf "%d %d\n", (w - 640 * s) / 2 + sx * s, (h - 1120 * s) / 2 + sy * s }'
}
