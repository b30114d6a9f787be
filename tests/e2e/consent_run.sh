#!/usr/bin/env bash
# A fresh install asks for consent at the title: refusing ends the game at once (exit 0) and the
# next start asks again; agreeing is kept, and the next start shows the own full-screen advert.
set -u
bin="$1"
stats="$2/tests/nl_png_stats"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '30 down 190 860\n31 up 190 860\n' >"$tmp/refuse.txt"
printf '30 down 450 860\n31 up 450 860\n' >"$tmp/agree.txt"
run() { # name frames [input]
    local input=()
    [ -n "${3:-}" ] && input=(--input "$3")
    timeout 60 "$bin" --headless --frames "$2" --data-dir "$tmp/data" "${input[@]}" \
        --screenshots "$tmp/$1" --every 10 --screenshot "$tmp/$1.png" 2>"$tmp/$1.err"
}
mkdir -p "$tmp/refused" "$tmp/again" "$tmp/agreed" "$tmp/later"
run refused 240 "$tmp/refuse.txt" || { echo "FAIL: the refusal ended with exit $?: $(cat "$tmp/refused.err")"; exit 1; }
shots=$(ls "$tmp/refused" | wc -l)
[ "$shots" -le 4 ] || { echo "FAIL: the game went on after the refusal ($shots screenshots)"; exit 1; }
run again 40 || { echo "FAIL: the second start failed"; exit 1; }
[ "$("$stats" "$tmp/again.png" 320 180)" = "FFF8EC" ] || { echo "FAIL: the second start did not ask again"; exit 1; }
run agreed 60 "$tmp/agree.txt" || { echo "FAIL: the agreeing run failed"; exit 1; }
[ "$("$stats" "$tmp/agreed.png" 320 180)" != "FFF8EC" ] || { echo "FAIL: the popup stayed after agreeing"; exit 1; }
run later 60 || { echo "FAIL: the later start failed"; exit 1; }
[ "$("$stats" "$tmp/later.png" 320 406)" = "E8663D" ] || { echo "FAIL: no own full-screen advert after the consent"; exit 1; }
echo "ok: refusing ends the game and asks again; agreeing is kept and the own advert follows"
