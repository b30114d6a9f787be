// The three small quiz popups: the reset of one course, the reset of all and the clear notice.
#include "quiz/QuizAllResetPop.h"
#include "quiz/QuizClearPop.h"
#include "quiz/QuizResetPop.h"

#include "platform/MovieClip.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/QuizScene.h"
#include "sound/SOUND_ID.h"
#include "state/StatesManager.h"

namespace {

// A stored course outside the table counts as course 0, the same choice QuizScene::course() makes
// for the screen.
std::size_t courseOf(const States& s) { return s.qLv() < QuizScene::Q_LV_NUM ? s.qLv() : 0; }

// A null vector or an index past its end is skipped, so a reset does not lengthen the saved lists.
void setAt(IntVector& v, std::size_t i, std::int32_t value)
{
    if (v && i < v->size())
        (*v)[i] = value;
}

} // namespace

QuizResetPop::QuizResetPop(Main* m, rt::DisplayObjectContainer* parent) : QuizPopUp(m, parent, "QuizResetPop")
{
    ok_btn = &rt::child(*_in, "ok_btn");
    lv_mc = &rt::child<rt::MovieClip>(*_in, "lv_mc");
}

void QuizResetPop::_init()
{
    QuizPopUp::_init();
    registFlagButton(*ok_btn, okBtnFlg);
}

void QuizResetPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    QuizPopUp::_open(slideStartX, slideStartY);
    // Courses count from 0 and frames from 1, so course 2 shows frame 3.
    if (stm)
        lv_mc->gotoAndStop(static_cast<int>(courseOf(stm->states())) + 1);
}

void QuizResetPop::handleFlags()
{
    if (!okBtnFlg)
        return;
    okBtnFlg = false;
    if (stm) {
        States& s = stm->states();
        // The counter goes to 0 rather than 1; QuizScene::_start raises it to 1 when the new
        // screen opens.
        setAt(s.qCounter, courseOf(s), 0);
        setAt(s.qCorrectCounter, courseOf(s), 0);
        // Must come before the scene switch, because the QuizScene constructor loads the quiz
        // progress again.
        stm->saveQuiz();
    }
    toNewQuizScene();
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

QuizAllResetPop::QuizAllResetPop(Main* m, rt::DisplayObjectContainer* parent)
    : QuizPopUp(m, parent, "QuizAllResetPop")
{
    ok_btn = &rt::child(*_in, "ok_btn");
}

void QuizAllResetPop::_init()
{
    QuizPopUp::_init();
    registFlagButton(*ok_btn, okBtnFlg);
}

void QuizAllResetPop::handleFlags()
{
    if (!okBtnFlg)
        return;
    okBtnFlg = false;
    if (stm) {
        States& s = stm->states();
        // Here the cleared flags go too, so each course's challenge can be won anew. The flags for
        // unlocks already shown are kept, so the notice mark does not come back for them.
        for (std::size_t i = 0; i < QuizScene::Q_LV_NUM; ++i) {
            setAt(s.qLvClearFlgs, i, 0);
            setAt(s.qCounter, i, 0);
            setAt(s.qCorrectCounter, i, 0);
        }
        s.qLv(0);
        stm->saveQuiz();
    }
    toNewQuizScene();
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

QuizClearPop::QuizClearPop(Main* m, rt::DisplayObjectContainer* parent) : QuizPopUp(m, parent, "QuizClearPop") {}
