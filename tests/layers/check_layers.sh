#!/usr/bin/env bash
# The layer check (tools/check-layers.sh) over small planted source trees: what it lets through,
# and every include that climbs named with its file, line and the rule it breaks.
set -u
check="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
n=0

# check_tree NAME STATUS EXPECTED FILE=TEXT...: a tree of those files (TEXT and EXPECTED with \n)
# must give that exit status and exactly that output.
check_tree() {
    local name="$1" want="$2" expected="$3"
    shift 3
    n=$((n + 1))
    local tree="$tmp/$n"
    mkdir -p "$tree"
    local planted file
    for planted in "$@"; do
        file="${planted%%=*}"
        mkdir -p "$tree/$(dirname "$file")"
        printf '%b\n' "${planted#*=}" >"$tree/$file"
    done
    local out rc
    out="$(bash "$check" "$tree" 2>&1)"
    rc=$?
    if [ "$rc" -ne "$want" ] || [ "$out" != "$(printf '%b' "$expected")" ]; then
        printf 'FAIL: %s: exit %s (expected %s), output:\n%s\n' "$name" "$rc" "$want" "$out"
        failed=1
    else
        echo "ok: $name"
    fi
}

check_tree "includes down the order, of the own folder and of outside headers pass" 0 "" \
    'game/GameScene.cpp=#include "game/GameScene.h"\n#include "lane/Lane.h"\n#include "popups/SettingPop.h"\n#include "platform/render/Canvas.h"' \
    'shell/Main.cpp=#include "Main.h"\n#include <vector>\n#include "nlohmann/json.hpp"\n// #include "ads/AdManager.h"' \
    'state/Pro.h=#include "shell/PictureTables.h"' \
    'ads/AdManager.h=#include "save/SaveValue.h"\n#include "sound/SoundMaster.h"\n#include "shell/AdvertService.h"' \
    'title/TitleScene.cpp=#include "quiz/QuizScene.h"' \
    'app/AppStartup.cpp=#include "title/TitleScene.h"' \
    'main.cpp=#include "app/AppStartup.h"\n#include "shell/Main.h"'

check_tree "an include of a folder above is named with its file and line" 1 \
    'src/shell/Main.cpp:3: #include "ads/AdManager.h": shell may not include ads (above it)\nsrc/shell/Main.cpp:4: #include "state/Pro.h": shell may not include state (above it)' \
    'shell/Main.cpp=#include "shell/Main.h"\n\n#include "ads/AdManager.h"\n  #  include <state/Pro.h>' \
    'state/Pro.cpp=#include "shell/IntConv.h"'

check_tree "folders on one line include nothing of each other" 1 \
    'src/save/MySqlLite.cpp:1: #include "sound/SoundMaster.h": save may not include sound (beside it on its line)\nsrc/state/States.h:1: #include "ads/AdManager.h": state may not include ads (beside it on its line)' \
    'save/MySqlLite.cpp=#include "sound/SoundMaster.h"' \
    'state/States.h=#include "ads/AdManager.h"'

check_tree "the quiz may not reach the title, nor the popups the game" 1 \
    'src/popups/NetaShopPop.cpp:2: #include "game/GameScene.h": popups may not include game (above it)\nsrc/quiz/QuizScene.cpp:1: #include "title/TitleScene.h": quiz may not include title (above it)' \
    'quiz/QuizScene.cpp=#include "title/TitleScene.h"' \
    'popups/NetaShopPop.cpp=#include "popups/NetaShopPop.h"\n#include "game/GameScene.h"'

check_tree "a file in a subfolder belongs to its top folder" 1 \
    'src/platform/render/Canvas.cpp:1: #include "shell/Main.h": platform may not include shell (above it)' \
    'platform/render/Canvas.cpp=#include "shell/Main.h"' \
    'lane/pieces/MC_SUSHI.cpp=#include "lane/Lane.h"\n#include "shell/MCFactory.h"'

check_tree "a folder the order does not name is reported" 1 \
    'src/extra: a folder the layer order does not name (add it in tools/check-layers.sh)' \
    'extra/Thing.cpp=#include "shell/Main.h"'

exit "$failed"
