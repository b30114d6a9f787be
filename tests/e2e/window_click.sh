#!/usr/bin/env bash
# A real mouse click in the real window (under Xvfb) is the finger: clicking the title's Start
# button starts the main game (told by the runner's scene trace); without the click the title stays.
set -u
bin="$1"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (package xdotool)"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/click.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; click="$3"
"$bin" --frames 96 --trace-scenes --data-dir "$tmp/data-$click" >"$tmp/$click.out" 2>"$tmp/$click.err" &
pid=$!
wid=""
for _ in $(seq 50); do
    wid="$(xdotool search --name '^Nabelune$' 2>/dev/null | head -1)"
    [ -n "$wid" ] && break
    sleep 0.1
done
if [ "$click" = yes ] && [ -n "$wid" ]; then
    # Start is clicked until the main game starts: a slow machine or a sanitized build opens the
    # window well before the title takes clicks.
    for _ in $(seq 20); do
        grep -q GameScene "$tmp/$click.out" && break
        if grep -q TitleScene "$tmp/$click.out"; then
            sleep 0.5
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            # The Start button at stage (320, 560), through the window's letterbox fit.
            read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = (w / 640 < h / 1120) ? w / 640 : h / 1120;
                printf "%d %d\n", (w - 640 * s) / 2 + 320 * s, (h - 1120 * s) / 2 + 560 * s }')
            xdotool mousemove --window "$wid" "$x" "$y" mousedown 1 sleep 0.1 mouseup 1
        fi
        sleep 1
    done
fi
wait "$pid"
INNER
for click in no yes; do
    timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/click.sh" "$bin" "$tmp" "$click"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: the windowed run ($click click) exited $rc: $(cat "$tmp/$click.err")"; exit 1; }
done
scenes() { awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/$1.out"; }
[ "$(scenes no)" = "TitleScene" ] || { echo "FAIL: without a click the run started: $(scenes no)"; exit 1; }
[ "$(scenes yes)" = "TitleScene GameScene" ] || { echo "FAIL: the click started: $(scenes yes)"; exit 1; }
echo "ok: a real mouse click on Start leaves the title"
