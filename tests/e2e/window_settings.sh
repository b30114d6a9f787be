#!/usr/bin/env bash
# In the real window (under Xvfb) the settings open from the main game's settings button, and
# their data-transfer button opens the save-transfer screens over them. A run that stops at the
# settings shows the effects switch (green) at stage (212, 262); a run that goes on to the
# transfer shows the transfer sheet (cream) there.
set -u
bin="$1"
stats="$2/tests/nl_png_stats"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (package xdotool)"; exit 1; }
tmp="$(mktemp -d)"
export NL_WINDOW_LIB="$(cd "$(dirname "$0")" && pwd)/window.bash"
export NL_PNG_STATS="$stats"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/run.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; name="$3"; shift 3
shots="$tmp/shots-$name"
mkdir -p "$shots"
"$bin" --frames 1200 --trace-scenes --data-dir "$tmp/data-$name" --screenshots "$shots" --every 12 \
    >"$tmp/$name.out" 2>"$tmp/$name.err" &
pid=$!
source "$NL_WINDOW_LIB"
# The newest screenshot the game has finished writing (the one before the newest, which may still
# be half written), and the game frame a screenshot was taken at. The game's own frames, not the
# wall clock, say how far it has got: a sanitized build on a loaded machine runs far slower.
finished() { ls "$shots"/frame_*.png 2>/dev/null | tail -2 | head -n -1; }
frameOf() { local f="${1##*frame_}"; f="${f%.png}"; echo $((10#$f)); }
# The frame of the newest finished screenshot, 0 before the first.
lastFrame() { local done; done="$(finished)"; if [ -n "$done" ]; then frameOf "$done"; else echo 0; fi; }
# waitFrame N: waits until a finished screenshot was taken at frame N or later (up to 40 s).
waitFrame() {
    for _ in $(seq 160); do
        [ "$(lastFrame)" -ge "$1" ] && return 0
        sleep 0.25
    done
    return 1
}
# clickFor X Y COLOUR: clicks the stage point, and looks at (212, 262) in the first finished
# screenshot taken 36 frames (1.5 s of the game's time) after it; clicks again while that does not
# show COLOUR, four tries in all.
clickFor() {
    for _ in $(seq 4); do
        local from
        from="$(lastFrame)"
        click "$1" "$2"
        waitFrame $((from + 36)) || return 1
        [ "$("$NL_PNG_STATS" "$(finished)" 212 262)" = "$3" ] && return 0
    done
    return 1
}
findWindow
# Tap to start is clicked until the main game starts (a slow machine or a sanitized build opens the
# window well before the title takes clicks).
if [ -n "$wid" ]; then
    for _ in $(seq 20); do
        grep -q GameScene "$tmp/$name.out" && break
        if grep -q TitleScene "$tmp/$name.out"; then
            # A fresh install first asks for consent: agree, then tap to start on the title.
            sleep 0.5; click 450 860; sleep 0.3; click 320 790
            # A tap that was taken starts the game within three seconds of its own time; a second
            # one sooner would land in the main game (on the shop's button).
            waitFrame $(($(lastFrame) + 72))
        else
            sleep 1
        fi
    done
    # Two seconds of the main game's own time, for it to settle, before its settings button.
    started="$(sed -n 's/^scene \([0-9]*\) GameScene$/\1/p' "$tmp/$name.out" | head -1)"
    waitFrame $((${started:-0} + 48))
    # The settings button of the main game, then the data-transfer button of the settings.
    if clickFor 598 52 5DBB63 && [ "$#" -gt 0 ]; then
        clickFor 320 950 FFF8EC
    fi
    # Closing the window ends the run.
    sleep 0.5
    xdotool windowclose "$wid"
fi
wait "$pid"
INNER
for run in "settings" "transfer more"; do
    set -- $run
    # Window checks run side by side; xvfb-run -a alone races them for the first free display, so
    # each starts its search at a number of its own.
    timeout 90 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" bash "$tmp/run.sh" "$bin" "$tmp" "$@"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: the windowed run ($1) exited $rc: $(cat "$tmp/$1.err")"; exit 1; }
    grep -q "GameScene" "$tmp/$1.out" || { echo "FAIL: the $1 run never reached the main game"; exit 1; }
done
last() { ls "$tmp/shots-$1"/frame_*.png 2>/dev/null | tail -1; }
at_settings="$("$stats" "$(last settings)" 212 262)"
at_transfer="$("$stats" "$(last transfer)" 212 262)"
[ "$at_settings" = "5DBB63" ] || { echo "FAIL: the settings did not open from their button ($at_settings)"; exit 1; }
[ "$at_transfer" = "FFF8EC" ] || { echo "FAIL: the settings did not lead to the save transfer ($at_transfer)"; exit 1; }
echo "ok: the settings open in the window and lead to the save transfer"
