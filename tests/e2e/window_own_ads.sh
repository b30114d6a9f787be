#!/usr/bin/env bash
# In the real window (under Xvfb), once the player has agreed: the title opens the own full-screen
# advert (its "PR" band at stage 320, 406) and a click on its close button closes it; the main
# game's wall button opens the own-app wall (its white page at 320, 600) and a click on the wall's
# close button, pinned above the stage on this tall screen, closes it.
set -u
bin="$1"
stats="$2/tests/nl_png_stats"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (package xdotool)"; exit 1; }
tmp="$(mktemp -d)"
export NL_WINDOW_LIB="$(cd "$(dirname "$0")" && pwd)/window.bash"
trap 'rm -rf "$tmp"' EXIT
printf '20 down 450 860\n21 up 450 860\n' >"$tmp/agree.txt"

cat >"$tmp/run.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; name="$3"; shift 3
"$bin" --headless --frames 40 --data-dir "$tmp/data-$name" --input "$tmp/agree.txt" >/dev/null 2>&1
mkdir -p "$tmp/$name"
"$bin" --frames 1200 --trace-scenes --data-dir "$tmp/data-$name" --screenshots "$tmp/$name" --every 12 \
    >"$tmp/$name.out" 2>"$tmp/$name.err" &
pid=$!
source "$NL_WINDOW_LIB"
findWindow
waitFor() { for _ in $(seq 40); do grep -q "$1" "$tmp/$name.out" && return 0; sleep 0.25; done; return 1; }
if [ -n "$wid" ] && waitFor TitleScene; then
    sleep 1
    for step in "$@"; do
        case "$step" in
            closeAd) click 566 392 ;;
            start) click 320 790; waitFor GameScene; sleep 1.5 ;;
            wall) click 44 190 ;;
            closeWall) click 592 -28 ;;
        esac
        sleep 1
    done
    # Closing the window ends the run.
    sleep 1.5
    xdotool windowclose "$wid"
fi
wait "$pid"
INNER
# Window checks run side by side; xvfb-run -a alone races them for the first free display, so
# each starts its search at a number of its own.
timeout 90 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" bash "$tmp/run.sh" "$bin" "$tmp" run closeAd start wall closeWall
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the windowed run exited $rc: $(cat "$tmp/run.err")"; exit 1; }
# The screenshots, in order, must pass through: the advert up, the advert gone, the wall up, the
# wall gone.
stage=0
for shot in "$tmp"/run/frame_*.png; do
    ad="$("$stats" "$shot" 320 406)"
    page="$("$stats" "$shot" 320 600)"
    case "$stage" in
        0) [ "$ad" = E8663D ] && stage=1 ;;
        1) [ "$ad" != E8663D ] && stage=2 ;;
        2) [ "$page" = FFFFFF ] && stage=3 ;;
        3) [ "$page" != FFFFFF ] && stage=4 ;;
    esac
done
names=("the advert never showed" "the advert did not close" "the wall never opened" "the wall did not close")
[ "$stage" -eq 4 ] || { echo "FAIL: ${names[$stage]} ($(ls "$tmp/run" | wc -l) screenshots)"; exit 1; }
echo "ok: the own full-screen advert and the wall open and close in the window"
