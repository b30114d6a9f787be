#include "game/hud/AchievementNotice.h"

#include "game/ScenePieces.h"
#include "platform/symbols/SymbolLibrary.h"

#include <algorithm>

AchievementNotice::AchievementNotice()
{
    ScenePieces::get().populate(*this, "AchievementNotice");
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(1);
}

void AchievementNotice::_set(int32_t no)
{
    if (std::find(queue_.begin(), queue_.end(), no) == queue_.end())
        queue_.push_back(no);
}

void AchievementNotice::play_loop() {}
