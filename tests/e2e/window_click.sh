#!/usr/bin/env bash
# A real mouse click in the real window (under Xvfb) is the finger: agreeing to the consent popup
# and clicking the title's Start button starts the main game (told by the runner's scene trace);
# without the clicks the title stays.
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
    # window well before the title takes clicks. A fresh install first asks for consent: each try
    # agrees (stage 450, 860) before it clicks Start (320, 560).
    at() { awk -v w="$WIDTH" -v h="$HEIGHT" -v px="$1" -v py="$2" 'BEGIN { s = (w / 640 < h / 1120) ? w / 640 : h / 1120;
        printf "%d %d\n", (w - 640 * s) / 2 + px * s, (h - 1120 * s) / 2 + py * s }'; }
    for _ in $(seq 20); do
        grep -q GameScene "$tmp/$click.out" && break
        if grep -q TitleScene "$tmp/$click.out"; then
            sleep 0.5
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            for spot in "450 860" "320 560"; do
                read -r x y < <(at $spot)
                xdotool mousemove --window "$wid" "$x" "$y" mousedown 1 sleep 0.1 mouseup 1
                sleep 0.3
            done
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
