#!/usr/bin/env bash
# A real mouse click in the real window (under Xvfb) is the finger: agreeing to the consent popup
# and clicking the title's tap to start starts the main game (told by the runner's scene trace);
# without the clicks the title stays.
set -u
bin="$1"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed (package xdotool)"; exit 1; }
tmp="$(mktemp -d)"
export NL_WINDOW_LIB="$(cd "$(dirname "$0")" && pwd)/window.bash"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/click.sh" <<'INNER'
#!/usr/bin/env bash
bin="$1"; tmp="$2"; click="$3"
"$bin" --frames 240 --trace-scenes --data-dir "$tmp/data-$click" >"$tmp/$click.out" 2>"$tmp/$click.err" &
pid=$!
source "$NL_WINDOW_LIB"
findWindow
if [ "$click" = yes ] && [ -n "$wid" ]; then
    # Tap to start is clicked until the main game starts: a slow machine or a sanitized build
    # opens the window well before the title takes clicks. A fresh install first asks for
    # consent: each try agrees (stage 450, 860) before it clicks tap to start (320, 790).
    for _ in $(seq 20); do
        grep -q GameScene "$tmp/$click.out" && break
        if grep -q TitleScene "$tmp/$click.out"; then
            sleep 0.5
            click 450 860
            sleep 0.3
            click 320 790
        fi
        sleep 1
    done
fi
wait "$pid"
INNER
for click in no yes; do
    # Window checks run side by side; xvfb-run -a alone races them for the first free display, so
    # each starts its search at a number of its own.
    timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" -s "-screen 0 1280x1024x24" bash "$tmp/click.sh" "$bin" "$tmp" "$click"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "FAIL: the windowed run ($click click) exited $rc: $(cat "$tmp/$click.err")"; exit 1; }
done
scenes() { awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/$1.out"; }
[ "$(scenes no)" = "TitleScene" ] || { echo "FAIL: without a click the run started: $(scenes no)"; exit 1; }
[ "$(scenes yes)" = "TitleScene GameScene" ] || { echo "FAIL: the click started: $(scenes yes)"; exit 1; }
echo "ok: a real mouse click on tap to start leaves the title"
