/*
 * Runs one pick-and-confirm question. `_reload` mixes the answer with three other numbers and
 * fills the pictures, a tap stores the picked position and shows it, and ok commits it for the
 * scene to judge. The stored position and the shuffled numbers are the shared state: both the
 * drawing and `isCorrect` look the picked number up by position.
 */
#include "quiz/QuizFormatMath.h"

#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/Quiz.h"
#include "sound/SOUND_ID.h"

namespace {
const char* const LETTERS[] = {"A", "B", "C", "D"};
}

QuizFormatMath::QuizFormatMath()
{
    build("QuizFormatMath");
    auto& sushiHolder = rt::child<rt::DisplayObjectContainer>(*this, "sushi");
    sushi = &sushiHolder;
    sushiBitmap = &takePictureHolder(sushiHolder);
    parentSushiBitmap0 = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*this, "sushi_parent0"));
    parentSushiBitmap1 = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*this, "sushi_parent1"));
    hatena_icon = &rt::child(*this, "hatena_icon");
    ok_btn = &rt::child(*this, "ok_btn");
    result_mark = &rt::child(*this, "result_mark");
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i) {
        selects[i] = &rt::child<rt::MovieClip>(*this, "select" + std::to_string(i));
        selectSushiBitmaps[i] = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*selects[i], "_in"));
        rt::child<rt::TextField>(*selects[i], "_text").setText(LETTERS[i]);
    }
}

void QuizFormatMath::_init()
{
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i)
        registButton(*selects[i], [this, i] { onSelect(i); });
    registButton(*ok_btn, [this] { onOk(); });
}

void QuizFormatMath::_remove()
{
    for (auto* s : selects)
        unregistButton(*s);
    unregistButton(*ok_btn);
}

void QuizFormatMath::_reload(const Quiz& data)
{
    // A record of another question type leaves the panel exactly as it was.
    auto* q = dynamic_cast<const MathQuiz*>(&data);
    if (!q)
        return;
    setInput(true, false);
    _hintReleased = false;
    _answered = false;
    sushiNo = q->answerSushiNo();
    // The copy below writes into an array of SELECTS_NUM entries, so this list must not grow past
    // four.
    auto order = shuffle(q->no(), {q->answerSushiNo(), q->otoriSushiNo1(), q->otoriSushiNo2(), q->otoriSushiNo3()},
                         q->answerSushiNo());
    std::copy(order.begin(), order.end(), selectSushiNos_.begin());
    sushi->visible = false;
    result_mark->visible = false;
    hatena_icon->visible = true;
    ok_btn->visible = false;
    // The answer is one number above its parents: for an answer of 6 both parent pictures show 5.
    setSushiPicture(*parentSushiBitmap0, sushiNo - 1);
    setSushiPicture(*parentSushiBitmap1, sushiNo - 1);
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i)
        setSushiPicture(*selectSushiBitmaps[i], selectSushiNos_[i]);
}

void QuizFormatMath::onSelect(std::int32_t i)
{
    if (_answered)
        return;
    playSE(SOUND_ID::SYSTEM_BUTTON);
    // Only the position is kept, so a later tap simply replaces it until ok commits.
    answerNo_ = i;
    displayAnswer();
}

void QuizFormatMath::onOk() { commit(); }

void QuizFormatMath::displayAnswer()
{
    hatena_icon->visible = false;
    sushi->visible = true;
    ok_btn->visible = true;
    if (answerNo_ >= 0 && answerNo_ < SELECTS_NUM)
        setSushiPicture(*sushiBitmap, selectSushiNos_[answerNo_]);
    // All four go back to default first, as this tap may replace an earlier pick.
    for (auto* s : selects)
        s->gotoAndStop("FRAME_DEFAULT");
    if (answerNo_ >= 0 && answerNo_ < SELECTS_NUM)
        selects[answerNo_]->gotoAndStop("FRAME_SELECTED");
}

// With the choices 8, 6, 3, 5 and sushiNo 6, only answerNo_ 1 is correct.
bool QuizFormatMath::isCorrect() { return isChosen(selectSushiNos_, answerNo_, sushiNo); }

void QuizFormatMath::displayResult()
{
    // This call shows ok again, so ok has to be hidden after it, not before.
    displayAnswer();
    setInput(false, false);
    sushi->visible = true;
    ok_btn->visible = false;
    showResultMark(*result_mark);
}
