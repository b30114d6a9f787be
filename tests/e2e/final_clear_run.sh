#!/usr/bin/env bash
# A final clear played through the runner, over a final-mode save with the 252 on the lane:
# from the title into the main game, its final-mode button to the final-merge scene, the 252
# carried onto the silver rice, the white-out, the end roll's log page and roll, the closing card,
# and the closing sushi back to the title.
set -u
bin="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A save that has seen the main game's notices (the runner's clock starts at 1798372800000).
"$build/tests/nl_make_save" "$tmp/data" newestSushiNo=252 gameMode=1 'sushisAtLane[0]=252' 'platesAtLane[0]=0' \
    newDesignInitFlg=1 app.consentAccepted=1 tutoCount=127 reviewedFlg=1 endDispFlg=1 tanniDispFlgs=1 lastLoginSortTime=1798372800000 \
    lastLaneDeactiveTime=1798372800000 || { echo "FAIL: the save could not be written"; exit 1; }
{
    # The run's first title opens our own full-screen advert (the save has the consent).
    echo "25 down 565 392"; echo "26 up 565 392"
    echo "30 down 320 790"; echo "31 up 320 790"
    # The main game's final-mode button.
    echo "200 down 600 272"; echo "201 up 600 272"
    # Slot 0 of the ring, carried so that the plate hangs over the silver rice.
    echo "720 down 570 502"; echo "722 move 520 510"; echo "724 move 460 515"; echo "726 move 400 525"
    echo "728 move 340 532"; echo "730 move 320 535"; echo "734 up 320 535"
    echo "980 down 320 860"; echo "981 up 320 860"
    echo "2900 down 320 660"; echo "2901 up 320 660"
} >"$tmp/in.txt"
timeout 100 "$bin" --headless --device linux --trace-scenes --frames 2960 --data-dir "$tmp/data" --input "$tmp/in.txt" \
    --screenshots "$tmp/shots" --every 100 >"$tmp/out" 2>"$tmp/err" || { echo "FAIL: the run exited $?: $(cat "$tmp/err")"; exit 1; }
scenes="$(awk '$1 == "scene" { printf "%s%s", sep, $3; sep = " " }' "$tmp/out")"
case "$scenes" in
    "TitleScene GameScene KiwamiScene TitleScene") ;;
    *) echo "FAIL: the run started '$scenes'"; exit 1 ;;
esac
stats="$("$build/tests/nl_png_stats" "$tmp/shots/frame_002800.png")"
[ "${stats##* }" -gt 16 ] 2>/dev/null || { echo "FAIL: the closing card is not drawn: $stats"; exit 1; }
[ "$("$build/tests/nl_png_stats" "$tmp/shots/frame_001000.png" "$tmp/shots/frame_002800.png")" = differ ] ||
    { echo "FAIL: the log page and the closing card look the same"; exit 1; }
echo "ok: the final clear runs to the end roll's closing card and back to the title"
