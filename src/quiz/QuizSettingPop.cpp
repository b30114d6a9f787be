/*
 * Runs the course-choice popup on top of QuizPopUp. The constructor binds the toggles and rows of
 * the clip and hands the toggles to a Tab; _init sets that tab to the stored course and listens
 * for its updates, which change only selectNo. The choice reaches the saved state in _close, and
 * only when it differs from the stored course. A press on the reset button sets a flag, which
 * handleFlags turns into EVENT_RESET_ALL for a listener to act on.
 */
#include "quiz/QuizSettingPop.h"

#include "platform/MovieClip.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/QuizScene.h"
#include "shell/MyClickManager.h"
#include "shell/Tab.h"
#include "sound/SOUND_ID.h"
#include "state/StatesManager.h"

QuizSettingPop::QuizSettingPop(Main* m, rt::DisplayObjectContainer* parent) : QuizPopUp(m, parent, "QuizSettingPop")
{
    std::vector<rt::DisplayObject*> toggles;
    std::int32_t newest = stm ? stm->states().newestSushiNo() : 0;
    for (std::int32_t i = 0; i < Q_LV_NUM; ++i) {
        std::string n = std::to_string(i);
        selectMarks[i] = &rt::child<rt::MovieClip>(*_in, "select" + n);
        rows[i] = &rt::child<rt::MovieClip>(*_in, "row" + n);
        rowClearMarks[i] = &rt::child(*rows[i], "clear_mark");
        rowInfoMarks[i] = &rt::child<rt::MovieClip>(*rows[i], "info_mark");
        bool unlocked = QuizScene::isUnlocked(static_cast<std::uint32_t>(i), newest);
        selectMarks[i]->visible = unlocked;
        rows[i]->visible = unlocked;
        rowClearMarks[i]->visible = false;
        rowInfoMarks[i]->visible = false;
        // Locked courses go in too, hidden, so that a button's place in the tab stays equal to its
        // course number.
        toggles.push_back(selectMarks[i]);
    }
    reset_btn = &rt::child(*_in, "reset_btn");
    selectTab_ = std::make_unique<Tab>(myClickManager, toggles);
}

QuizSettingPop::~QuizSettingPop() = default;

void QuizSettingPop::_init()
{
    QuizPopUp::_init();
    registFlagButton(*reset_btn, resetBtnFlg);
    std::int32_t current = stm ? static_cast<std::int32_t>(stm->states().qLv()) : 0;
    selectTab_->_init(1, 2, current);
    // Set by hand, because the update listener is added only below.
    selectNo = current;
    tabListener_ = selectTab_->addEventListener(
        selectTab_->EVENT_UPDATE,
        [this](rt::Event&) {
            selectNo = selectTab_->activeBtnNo();
            playSE(SOUND_ID::SYSTEM_BUTTON);
        },
        *this);
}

void QuizSettingPop::_remove()
{
    QuizPopUp::_remove();
    selectTab_->_remove();
    if (tabListener_)
        selectTab_->removeEventListener(tabListener_);
    // Zero means no listener, so a second _remove does not hand in the old id again.
    tabListener_ = 0;
}

void QuizSettingPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    QuizPopUp::_open(slideStartX, slideStartY);
    selectTab_->_active();
    if (!stm)
        return;
    const States& s = stm->states();
    for (std::int32_t i = 0; i < Q_LV_NUM; ++i) {
        rt::MovieClip& info = *rowInfoMarks[i];
        info.gotoAndStop(1);
        info.visible = false;
        auto course = static_cast<std::size_t>(i);
        // The size checks let a flag list shorter than Q_LV_NUM pass: such a course simply gets no
        // notice.
        if (QuizScene::isUnlocked(static_cast<std::uint32_t>(i), s.newestSushiNo()) &&
            course < s.qLvReleaseDisplayedFlgs->size() && (*s.qLvReleaseDisplayedFlgs)[course] <= 0)
            info.gotoAndPlay(2);
        if (course < s.qLvClearFlgs->size() && (*s.qLvClearFlgs)[course] > 0)
            rowClearMarks[i]->visible = true;
    }
}

void QuizSettingPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    QuizPopUp::_close(slideEndX, slideEndY);
    selectTab_->_deactive();
    // With course 2 stored, choosing 4 and then 2 again ends here, with no save and no scene
    // change.
    if (!stm || selectNo == static_cast<std::int32_t>(stm->states().qLv()))
        return;
    stm->states().qLv(selectNo);
    stm->saveQuiz();
    toNewQuizScene();
}

void QuizSettingPop::handleFlags()
{
    if (!resetBtnFlg)
        return;
    // Cleared before the event goes out, so one press is answered once.
    resetBtnFlg = false;
    playSE(SOUND_ID::SYSTEM_BUTTON);
    dispatchEvent(EVENT_RESET_ALL);
}
