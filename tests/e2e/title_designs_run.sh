#!/usr/bin/env bash
# The title on the runner, over a save after three final clears: its design switch (top right)
# goes from the tuna to the plating toy, to the universe panel and back, rebuilding the title
# each time; every design draws a screen of its own.
set -u
bin="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$build/tests/nl_make_save" "$tmp/data" newestSushiNo=252 gameMode=2 kiwamiClearCnt=3 'darkmatterSushiNo[0]=40' \
    'darkmatterSushiNo[1]=130' 'darkmatterSushiNo[2]=251' titleDesign=0 newDesignInitFlg=1 app.consentAccepted=1 ||
    { echo "FAIL: the save could not be written"; exit 1; }
# The run's first title opens our own full-screen advert (the save has the consent): its close
# button first, then the design switch three times.
printf '25 down 565 392\n26 up 565 392\n40 down 588 48\n41 up 588 48\n100 down 588 48\n101 up 588 48\n160 down 588 48\n161 up 588 48\n' >"$tmp/in.txt"
timeout 60 "$bin" --headless --device linux --trace-scenes --frames 220 --data-dir "$tmp/data" --input "$tmp/in.txt" \
    --screenshots "$tmp/shots" --every 30 >"$tmp/out" 2>"$tmp/err" || { echo "FAIL: the run exited $?: $(cat "$tmp/err")"; exit 1; }
scenes="$(awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/out")"
[ "$scenes" = "TitleScene TitleScene TitleScene TitleScene" ] || { echo "FAIL: the switch started '$scenes'"; exit 1; }
# Frames 30, 90, 150 and 210 show the tuna, the toy, the universe and the tuna again.
shot() { printf '%s/shots/frame_%06d.png' "$tmp" "$1"; }
for pair in "30 90" "90 150" "30 150"; do
    set -- $pair
    [ "$("$build/tests/nl_png_stats" "$(shot "$1")" "$(shot "$2")")" = differ ] ||
        { echo "FAIL: frames $1 and $2 show the same design"; exit 1; }
done
echo "ok: the design switch rebuilds the title through its three designs"
