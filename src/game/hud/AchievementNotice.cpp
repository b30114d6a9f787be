/*
 * Numbers wait in a first-in, first-out queue until a step finds the banner idle; that step loads
 * the name and picture, saves the mark and plays the sound. The following steps show the frames,
 * and the one for the last frame returns the banner to idle.
 */
#include "game/hud/AchievementNotice.h"

#include "game/ScenePieces.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/AchievementRows.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>

namespace {
// Places the pieces from within the initializer list, because the reference members need their
// children before the constructor body runs.
rt::MovieClip& populated(rt::MovieClip& self)
{
    ScenePieces::get().populate(self, "AchievementNotice");
    return self;
}
} // namespace

AchievementNotice::AchievementNotice()
    : title_text(rt::child<rt::TextField>(populated(*this), "_in.title_text")),
      icon_mc(rt::child<rt::DisplayObjectContainer>(*this, "_in.icon_mc")), icon_(icon_mc)
{
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(1);
}

void AchievementNotice::_set(int32_t no)
{
    // Compares only the numbers still waiting; one already taken can be queued again.
    if (std::find(queue_.begin(), queue_.end(), no) == queue_.end())
        queue_.push_back(no);
}

void AchievementNotice::play_loop()
{
    if (stat_ == STAT_IDLE) {
        if (!queue_.empty())
            take();
        return;
    }
    gotoAndStop(frameCnt_);
    // With 3 frames the steps show 1, 2 and 3, and the third also ends the banner.
    if (frameCnt_ < totalFrames()) {
        ++frameCnt_;
        return;
    }
    frameCnt_ = 1;
    stat_ = STAT_IDLE;
    showing_.reset();
}

void AchievementNotice::take()
{
    std::int32_t n = queue_.front();
    queue_.pop_front();
    stat_ = STAT_SHOWING;
    frameCnt_ = 1;
    showing_ = n;
    title_text.setText(AchievementRows::name(n));
    icon_.set(AchievementRows::picture(n));
    Main* m = Main::getInstance();
    if (m && m->stm) {
        IntVector& noticed = m->stm->states().achievementNoticeFlgs;
        // A number outside the saved list still gets its banner; only the mark is skipped.
        if (noticed && n >= 0 && static_cast<std::size_t>(n) < noticed->size())
            (*noticed)[static_cast<std::size_t>(n)] = 1;
        m->stm->save();
    }
    if (m && m->soundMaster_capsule)
        m->soundMaster_capsule->playSE(SOUND_ID::SYSTEM_NOTICE_ACHIEVEMENT);
}
