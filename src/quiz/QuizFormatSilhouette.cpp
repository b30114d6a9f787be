/*
 * Runs a question that the first tap on a name settles. `_reload` shuffles the answer with two
 * other numbers and writes their names on the choices, `onSelect` commits and stores the position,
 * and `displayResult` locks the input and reveals the sushi and its number. The hint works
 * independently of the answer and only changes what is shown and the hint flag.
 */
#include "quiz/QuizFormatSilhouette.h"

#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/Quiz.h"
#include "state/Pro.h"

QuizFormatSilhouette::QuizFormatSilhouette()
{
    build("QuizFormatSilhouette");
    sushi = &rt::child<rt::MovieClip>(*this, "sushi");
    sushiBitmap = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*sushi, "_in"));
    number_mc = &rt::child(*this, "number_mc");
    number_text = &rt::child<rt::TextField>(*this, "number_mc._text");
    hint_mc = &rt::child(*this, "hint_mc");
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i) {
        selects[i] = &rt::child<rt::MovieClip>(*this, "select" + std::to_string(i));
        resultMarks[i] = &rt::child(*this, "result_mark" + std::to_string(i));
    }
}

void QuizFormatSilhouette::_init()
{
    registButton(*sushi, [this] { onHint(); });
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i)
        registButton(*selects[i], [this, i] { onSelect(i); });
}

void QuizFormatSilhouette::_remove()
{
    unregistButton(*sushi);
    for (auto* s : selects)
        unregistButton(*s);
}

void QuizFormatSilhouette::_reload(const Quiz& data)
{
    auto* q = dynamic_cast<const SilhouetteQuiz*>(&data);
    if (!q)
        return;
    // Undoes the lock that `displayResult` put on the previous question.
    setInput(true, false);
    _hintReleased = false;
    _answered = false;
    sushiNo = q->sushiNo();
    auto order = shuffle(q->no(), {q->sushiNo(), q->otoriSushiNo1(), q->otoriSushiNo2()}, q->sushiNo());
    std::copy(order.begin(), order.end(), selectSushiNos_.begin());
    number_mc->visible = false;
    hint_mc->visible = true;
    // Holds the clip on its first frame while the question is open; `displayResult` plays on from
    // frame 2.
    sushi->gotoAndStop(1);
    for (auto* m : resultMarks)
        m->visible = false;
    setSushiPicture(*sushiBitmap, sushiNo);
    number_text->setText(std::to_string(sushiNo));
    for (std::int32_t i = 0; i < SELECTS_NUM; ++i) {
        // A choice gets an empty name when there is no `pro` or no row for its number.
        const SushinetaPrm* row = pro ? pro->getSushinetaPrm(selectSushiNos_[i]) : nullptr;
        rt::child<rt::TextField>(*selects[i], "_text").setText(row ? row->name() : "");
        selects[i]->gotoAndStop("FRAME_DEFAULT");
    }
}

void QuizFormatSilhouette::onHint()
{
    // The hint stays open to the result; it neither costs nor counts.
    if (!mouseChildren)
        return;
    _hintReleased = true;
    number_mc->visible = true;
    hint_mc->visible = false;
}

void QuizFormatSilhouette::onSelect(std::int32_t i)
{
    // A second tap fails to commit and returns here, so the first pick stands.
    if (!commit())
        return;
    answerNo_ = i;
}

// With the choices 12, 5, 9 and sushiNo 5, only answerNo_ 1 is correct.
bool QuizFormatSilhouette::isCorrect() { return isChosen(selectSushiNos_, answerNo_, sushiNo); }

void QuizFormatSilhouette::displayResult()
{
    setInput(false, false);
    number_mc->visible = true;
    hint_mc->visible = false;
    sushi->gotoAndPlay(2);
    if (answerNo_ >= 0 && answerNo_ < SELECTS_NUM) {
        // Each choice has its own mark, so the outcome appears at the name that was tapped, right
        // or wrong.
        showResultMark(*resultMarks[answerNo_]);
        selects[answerNo_]->gotoAndStop("FRAME_SELECTED");
    }
}
