#!/usr/bin/env bash
# The whole game on the runner: start on the title, tap into the main game, leave the app for
# 15 minutes and come back: it reboots to the title. A short absence leaves the game where it was.
set -u
bin="$1"
stats="$2/tests/nl_png_stats"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

run() { # name frames script
    printf '%b' "$3" >"$tmp/$1.txt"
    timeout 60 "$bin" --headless --frames "$2" --data-dir "$tmp/data-$1" --input "$tmp/$1.txt" \
        --screenshot "$tmp/$1.png" 2>"$tmp/$1.err" || { echo "FAIL: $1 exited $?: $(cat "$tmp/$1.err")"; exit 1; }
}

run title 120 ''
run game 120 '30 down 320 560\n31 up 320 560\n'
run away 200 '30 down 320 560\n31 up 320 560\n90 deactivate\n90 wait 900000\n90 activate\n'
run brief 200 '30 down 320 560\n31 up 320 560\n90 deactivate\n90 wait 899000\n90 activate\n'

[ "$("$stats" "$tmp/game.png" "$tmp/title.png")" = "differ" ] || { echo "FAIL: the tap did not leave the title"; exit 1; }
[ "$("$stats" "$tmp/away.png" "$tmp/title.png")" = "same" ] || { echo "FAIL: 15 minutes away did not reboot to the title"; exit 1; }
[ "$("$stats" "$tmp/brief.png" "$tmp/game.png")" = "same" ] || { echo "FAIL: 899 s away left the main game"; exit 1; }
echo "ok: tap into the game, reboot after 15 minutes away, none after 899 s"
