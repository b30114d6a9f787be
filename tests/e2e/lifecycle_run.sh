#!/usr/bin/env bash
# The whole game on the runner: start on the title, tap into the main game, leave the app for
# 15 minutes and come back: it reboots to the title. A short absence leaves the game where it was.
# Scenes are told apart by the runner's scene trace, not by their pictures.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

run() { # name frames script
    printf '%b' "$3" >"$tmp/$1.txt"
    timeout 60 "$bin" --headless --trace-scenes --frames "$2" --data-dir "$tmp/data-$1" --input "$tmp/$1.txt" \
        >"$tmp/$1.out" 2>"$tmp/$1.err" || { echo "FAIL: $1 exited $?: $(cat "$tmp/$1.err")"; exit 1; }
}
scenes() { awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/$1.out"; }
expect() { # name scenes...
    local got
    got="$(scenes "$1")"
    [ "$got" = "$2" ] || { echo "FAIL: $1 started '$got', expected '$2'"; exit 1; }
}

run title 120 ''
run game 120 '20 down 450 860\n21 up 450 860\n30 down 320 560\n31 up 320 560\n'
run away 200 '20 down 450 860\n21 up 450 860\n30 down 320 560\n31 up 320 560\n90 deactivate\n90 wait 900000\n90 activate\n'
run brief 200 '20 down 450 860\n21 up 450 860\n30 down 320 560\n31 up 320 560\n90 deactivate\n90 wait 899000\n90 activate\n'

expect title "TitleScene"
expect game "TitleScene GameScene"
expect away "TitleScene GameScene TitleScene"
expect brief "TitleScene GameScene"
echo "ok: tap into the game, reboot after 15 minutes away, none after 899 s"
