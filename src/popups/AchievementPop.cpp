/*
 * Runs a paged grid of achievement slots with a detail panel and a button that opens the ending
 * popup. Input handlers only record what was hit; play_loop acts on it in a fixed order: ending,
 * close, page turns, then the chosen slot. Page number and slot index combine into one zero-based
 * achievement number, which updatePage, updateSelect and onIconOver must compute the same way.
 * Viewed marks go into the shared states and are saved at once.
 */
#include "popups/AchievementPop.h"

#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "popups/AchievementRows.h"
#include "popups/EndingPop.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/PopUpManager.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>

AchievementPop::AchievementPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "AchievementPop"), detailPanel_(part<AchievementDetailPanel>("_in.detail_panel")),
      endBtn_(part<rt::DisplayObjectContainer>("end_btn")), endNewMark_(part("end_btn.new_mark")),
      nextBtn_(part("next_btn")), prevBtn_(part("prev_btn"))
{
    for (std::int32_t i = 0; i < ICON_NUM; ++i)
        icons_[static_cast<std::size_t>(i)] = &part<AchievementIcon>("_in.icon" + std::to_string(i));
    // Screens taller or wider than the stage (the offsets are 0 or below).
    double sx = main ? main->stdX : 0, sy = main ? main->stdY : 0;
    // With stdX at -40, the end button moves 40 to the left, the previous button 20 to the left
    // and the next button 20 to the right, towards the screen edges.
    endBtn_.x += sx;
    prevBtn_.x += sx / 2;
    nextBtn_.x -= sx / 2;
    endBtn_.y += sy / 2;
    part("title_logo").y += sy / 2;
    detailPanel_.y += sy / 3;
    for (rt::DisplayObject* o : {&part("close_btn"), &prevBtn_, &nextBtn_})
        o->y -= sy / 2;
    detailPanel_.visible = false;
    endBtn_.visible = false;
}

AchievementPop::~AchievementPop()
{
    // Repeats the removal done in _remove, for a popup destroyed without that call.
    if (myClickManager)
        for (AchievementIcon* i : icons_)
            myClickManager->removeEventListenerAll(*i);
}

void AchievementPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(nextBtn_, nextBtnFlg_);
    flagButton(prevBtn_, prevBtnFlg_);
    flagButton(endBtn_, endBtnFlg_);
    detailPanel_._init();
    if (!myClickManager)
        return;
    rt::WeakRef<AchievementPop> self(this);
    for (std::int32_t i = 0; i < ICON_NUM; ++i) {
        AchievementIcon& icon = *icons_[static_cast<std::size_t>(i)];
        // The key is the slot on the grid, not the achievement number, so the handlers stay valid
        // when the page turns.
        myClickManager->setKey(icon, i);
        myClickManager->addEventListenerOver(icon, [self](rt::Event& e) {
            if (AchievementPop* p = self.get())
                p->onIconOver(p->myClickManager->getKey(e));
        });
    }
}

void AchievementPop::_remove()
{
    if (myClickManager)
        for (AchievementIcon* i : icons_)
            myClickManager->removeEventListenerAll(*i);
    detailPanel_._remove();
    GamePop::_remove();
}

void AchievementPop::onIconOver(std::int32_t slot)
{
    if (!acceptsInput() || slot < 0 || slot >= ICON_NUM)
        return;
    iconDownFlg_ = true;
    // Pages count from 1 and slots from 0: slot 3 on page 2 is achievement ICON_NUM + 3. Whether
    // it is unlocked is checked later, in play_loop.
    selectAchievementNo_ = (pageNo_ - 1) * ICON_NUM + slot;
}

// Without pro the count is 0, which makes updatePage hide every slot.
std::int32_t AchievementPop::achievementNum() const { return pro ? pro->ACHIEVEMENT_NUM() : 0; }

void AchievementPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    endBtn_.visible = false;
    updatePage();
}

// The end button, hidden by _open, comes back only here and only when endDispFlg is above 0. Its
// new mark stays until play_loop records the first press.
void AchievementPop::call_opened()
{
    GamePop::call_opened();
    if (!stm || stm->states().endDispFlg() <= 0)
        return;
    endBtn_.visible = true;
    endNewMark_.visible = stm->states().endAchieveKakuninFlg() <= 0;
}

void AchievementPop::setPageNo(std::int32_t pageNo)
{
    pageNo_ = std::clamp(pageNo, PAGE_MIN, PAGE_MAX);
    updatePage();
    updateSelect();
}

void AchievementPop::updatePage()
{
    pageNo_ = std::clamp(pageNo_, PAGE_MIN, PAGE_MAX);
    nextBtn_.visible = pageNo_ < PAGE_MAX;
    prevBtn_.visible = pageNo_ > PAGE_MIN;
    for (std::int32_t i = 0; i < ICON_NUM; ++i) {
        AchievementIcon& icon = *icons_[static_cast<std::size_t>(i)];
        std::int32_t n = (pageNo_ - 1) * ICON_NUM + i;
        // The last page may have more slots than achievements left; the surplus ones are hidden
        // and not updated.
        if (n >= achievementNum()) {
            icon.visible = false;
            continue;
        }
        icon.visible = true;
        bool released = stm && stm->isReleasedAchievement(n);
        // Viewed means the detail was opened, so the new mark needs an achievement that is
        // released but not yet viewed.
        bool viewed = stm && stm->isCheckedDetailAchievement(n);
        icon._update(n, AchievementRows::picture(n), !released,
                     released && !viewed);
    }
}

void AchievementPop::updateSelect()
{
    for (std::int32_t i = 0; i < ICON_NUM; ++i)
        icons_[static_cast<std::size_t>(i)]->_select((pageNo_ - 1) * ICON_NUM + i == selectAchievementNo_);
}

// Callers check the page limits first. The detail panel is hidden because its achievement belongs
// to the page being left, while the selection is kept and lights up again when its page returns.
void AchievementPop::turnPage(std::int32_t step)
{
    pageNo_ += step;
    updatePage();
    updateSelect();
    detailPanel_.visible = false;
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

void AchievementPop::play_loop()
{
    GamePop::play_loop();
    detailPanel_.play_loop();
    if (take(endBtnFlg_) && stm) {
        // Recorded and saved before the ending popup opens, so the new mark stays off the next
        // time this popup opens.
        stm->states().endAchieveKakuninFlg(1);
        stm->save();
        endNewMark_.visible = false;
        if (PopUpManager* pm = scenePopupManager())
            pm->openPopUp<EndingPop>();
        playSE(SOUND_ID::SYSTEM_BUTTON);
        if (soundMaster_capsule)
            soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_END, 0);
    }
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(nextBtnFlg_) && pageNo_ < PAGE_MAX)
        turnPage(1);
    if (take(prevBtnFlg_) && pageNo_ > PAGE_MIN)
        turnPage(-1);
    if (take(iconDownFlg_)) {
        std::int32_t n = selectAchievementNo_;
        // Only a released achievement within the table opens its detail; a locked slot leaves the
        // panel as it was.
        if (n >= 0 && n < achievementNum() && stm && stm->isReleasedAchievement(n)) {
            // The list of viewed flags can be null or shorter than the table; the detail then
            // still opens, but no flag is set.
            if (IntVector& viewed = stm->states().achievementCheckDetailFlgs;
                viewed && static_cast<std::size_t>(n) < viewed->size())
                (*viewed)[static_cast<std::size_t>(n)] = 1;
            stm->save();
            detailPanel_._update(n);
            detailPanel_.visible = true;
            updateSelect();
        } else {
            // No slot has number -1, so the next updateSelect highlights nothing.
            selectAchievementNo_ = -1;
        }
    }
}
