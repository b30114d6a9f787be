/*
 * Lets the player join two columns of terminals with lines and checks the pairs. A press on a
 * terminal fixes the near end of a drag, pointer-over events on the opposite column propose the
 * far end, `play_loop` redraws the drag on each step, and the stage-wide release turns the two
 * ends into a stored line. Everything meets in `selectNos_`, which maps a left index to a right
 * index, and in the two drag indices beside it. `_init` attaches the pointer callbacks, while
 * `_reload` starts the release listener that `displayResult` stops.
 */
#include "quiz/QuizFormatShiire.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/Quiz.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "sound/SOUND_ID.h"

namespace {

// The lines are drawn under the finger: the layer must never take the pointer from the
// connection point beneath it.
class LineLayer : public rt::Shape {
public:
    bool hitTestContent(double, double) const override { return false; }
};

} // namespace

QuizFormatShiire::QuizFormatShiire()
{
    build("QuizFormatShiire");
    for (std::int32_t i = 0; i < LINE_NUM; ++i) {
        std::string n = std::to_string(i);
        terminalsL[i] = &rt::child(*this, "terminal_L" + n);
        terminalsR[i] = &rt::child(*this, "terminal_R" + n);
        shiireBitmaps[i] = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*this, "shiire" + n));
        sushiBitmaps[i] = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*this, "sushi" + n));
    }
    ok_btn = &rt::child<rt::MovieClip>(*this, "ok_btn");
    result_mark = &rt::child(*this, "result_mark");
    auto layer = std::make_unique<LineLayer>();
    layer->name = "lines";
    shape_ = &addChild(std::move(layer));
    // The line layer was added last and so lies on top; the mark is raised again so that lines
    // can't cover it.
    setChildIndex(*result_mark, numChildren() - 1);
}

void QuizFormatShiire::_init()
{
    if (myClickManager) {
        // These callbacks are held outside the panel, so each one checks the life token before it
        // touches `this`.
        std::weak_ptr<void> life = lifeToken();
        for (std::int32_t i = 0; i < LINE_NUM; ++i) {
            myClickManager->addEventListenerOver(*terminalsL[i], [this, life, i](rt::Event&) {
                if (!life.expired())
                    onOverShiire(i);
            });
            myClickManager->addEventListenerOver(*terminalsR[i], [this, life, i](rt::Event&) {
                if (!life.expired())
                    onOverSushi(i);
            });
        }
        // The press is taken on the whole panel; `onPress` finds out by hit test which terminal,
        // if any, it landed on.
        myClickManager->addEventListenerDown(*this, [this, life](rt::Event& e) {
            if (!life.expired())
                onPress(e);
        });
    }
    registButton(*ok_btn, [this] { onOk(); });
}

// One call is enough here: it covers the terminals, the panel's own press, ok and the release
// callback.
void QuizFormatShiire::_remove() { removeAllInput(); }

void QuizFormatShiire::_reload(const Quiz& data)
{
    auto* q = dynamic_cast<const ShiireQuiz*>(&data);
    if (!q)
        return;
    setInput(true, true);
    _answered = false;
    shiireNos_ = {q->sushiNo1(), q->sushiNo2(), q->sushiNo3()};
    // Only the sushi side is shuffled. The key is the sum of the three numbers, and the cast on
    // the first makes the whole sum 64-bit, so it can't overflow.
    auto order = shuffle(q->no(), {q->sushiNo1(), q->sushiNo2(), q->sushiNo3()},
                         static_cast<std::int64_t>(q->sushiNo1()) + q->sushiNo2() + q->sushiNo3());
    std::copy(order.begin(), order.end(), sushiNos_.begin());
    result_mark->visible = false;
    for (std::int32_t i = 0; i < LINE_NUM; ++i) {
        setSushiPicture(*sushiBitmaps[i], sushiNos_[i]);
        setShiirePicture(*shiireBitmaps[i], shiireNos_[i]);
    }
    setOk(*ok_btn, false);
    // No ingredient has a line yet; -1 is the mark for that throughout.
    selectNos_ = {-1, -1, -1};
    shape_->graphics.clear();
    listenToRelease([this] { onRelease(); });
}

// Terminals have their own coordinate space, while the lines are drawn in the panel's, hence the
// way through stage coordinates.
rt::Point QuizFormatShiire::pointOf(const rt::DisplayObject& terminal) const
{
    return globalToLocal(terminal.localToGlobal({0, 0}));
}

bool QuizFormatShiire::pointerInside(const rt::DisplayObject& terminal) const
{
    rt::Stage* s = stage();
    if (!s)
        return false;
    rt::Point p = s->pointerPosition();
    return terminal.hitTestPoint(p.x, p.y);
}

// Starts a drag. The left column is tested first and the first hit wins, so one press sets just
// one end; a press elsewhere on the panel changes nothing.
void QuizFormatShiire::onPress(rt::Event& e)
{
    if (_answered || !mouseEnabled)
        return;
    bool hit = false;
    for (std::int32_t k = 0; k < LINE_NUM && !hit; ++k)
        if (terminalsL[k]->hitTestPoint(e.stageX, e.stageY)) {
            selectShiireIndex = k;
            selectType_ = SELECT_TYPE_SHIIRE_TO_SUSHI;
            hit = true;
        }
    for (std::int32_t j = 0; j < LINE_NUM && !hit; ++j)
        if (terminalsR[j]->hitTestPoint(e.stageX, e.stageY)) {
            selectSushiIndex = j;
            selectType_ = SELECT_TYPE_SUSHI_TO_SHIIRE;
            hit = true;
        }
    if (!hit)
        return;
    playSE(SOUND_ID::SYSTEM_PICKUP);
    // The lines may change during the drag, so ok stays off until `onRelease` finds all three in
    // place.
    setOk(*ok_btn, false);
}

// Counts only for a drag that began on the other side; otherwise it would overwrite the drag's own
// start.
void QuizFormatShiire::onOverShiire(std::int32_t k)
{
    if (selectType_ == SELECT_TYPE_SUSHI_TO_SHIIRE)
        selectShiireIndex = k;
}

void QuizFormatShiire::onOverSushi(std::int32_t j)
{
    if (selectType_ == SELECT_TYPE_SHIIRE_TO_SUSHI)
        selectSushiIndex = j;
}

void QuizFormatShiire::play_loop()
{
    bool dragging = false;
    rt::Point start;
    if (selectType_ == SELECT_TYPE_SHIIRE_TO_SUSHI && selectShiireIndex >= 0) {
        start = pointOf(*terminalsL[selectShiireIndex]);
        dragging = true;
        // Over events set the far end but none clears it, so this test notices when the pointer
        // has left the terminal again.
        if (selectSushiIndex >= 0 && !pointerInside(*terminalsR[selectSushiIndex]))
            selectSushiIndex = -1;
    } else if (selectType_ == SELECT_TYPE_SUSHI_TO_SHIIRE && selectSushiIndex >= 0) {
        start = pointOf(*terminalsR[selectSushiIndex]);
        dragging = true;
        if (selectShiireIndex >= 0 && !pointerInside(*terminalsL[selectShiireIndex]))
            selectShiireIndex = -1;
    }
    shape_->graphics.clear();
    if (dragging) {
        rt::Stage* s = stage();
        // Without a stage there is no pointer position, and the line shrinks to its starting
        // point.
        rt::Point pointer = s ? globalToLocal(s->pointerPosition()) : start;
        drawLine(start, pointer);
        drawDot(start);
    }
    drawLines();
}

void QuizFormatShiire::drawDot(rt::Point p)
{
    rt::Graphics& g = shape_->graphics;
    g.lineStyle();
    g.beginFill(LINE_COLOR, 1);
    g.drawCircle(p.x, p.y, DOT_RADIUS);
    g.endFill();
}

void QuizFormatShiire::drawLine(rt::Point from, rt::Point to)
{
    rt::Graphics& g = shape_->graphics;
    g.lineStyle(LINE_WIDTH, LINE_COLOR, 1);
    g.moveTo(from.x, from.y);
    g.lineTo(to.x, to.y);
    g.lineStyle();
}

void QuizFormatShiire::drawLines()
{
    for (std::int32_t i = 0; i < LINE_NUM; ++i) {
        std::int32_t j = selectNos_[i];
        // A line that shares an end with the current drag is left out, since the drop may replace
        // it; the others stay visible.
        if (j < 0 || i == selectShiireIndex || j == selectSushiIndex)
            continue;
        rt::Point a = pointOf(*terminalsL[i]);
        rt::Point b = pointOf(*terminalsR[j]);
        drawLine(a, b);
        drawDot(a);
        drawDot(b);
    }
}

// Runs after every release on the stage, also when no drag was under way; both indices are then -1
// and the stored lines stay as they are.
void QuizFormatShiire::onRelease()
{
    shape_->graphics.clear();
    std::int32_t k = selectShiireIndex;
    std::int32_t j = selectSushiIndex;
    if (k >= 0 && j >= 0) {
        selectNos_[k] = j;
        playSE(SOUND_ID::SYSTEM_PICKUP);
    }
    // A sushi takes one line only, so an older line to the same sushi goes. From {0, 1, -1},
    // joining ingredient 2 to sushi 0 gives {0, 1, 0} and then {-1, 1, 0}.
    for (std::int32_t i = 0; i < LINE_NUM; ++i)
        if (i != k && selectNos_[i] == j)
            selectNos_[i] = -1;
    // The drag has to be reset before `drawLines`, which would otherwise skip the line just made.
    selectShiireIndex = -1;
    selectSushiIndex = -1;
    selectType_ = SELECT_TYPE_NONE;
    drawLines();
    bool all = true;
    for (std::int32_t n : selectNos_)
        all = all && n >= 0;
    if (all)
        setOk(*ok_btn, true);
}

void QuizFormatShiire::onOk() { commit(); }

// Compares sushi numbers, not positions. With ingredients 4, 7, 9 and sushi shown as 9, 4, 7, the
// right lines are {1, 2, 0}. A missing line makes the answer wrong.
bool QuizFormatShiire::isCorrect()
{
    for (std::int32_t i = 0; i < LINE_NUM; ++i) {
        std::int32_t j = selectNos_[i];
        if (j < 0 || j >= LINE_NUM || sushiNos_[j] != shiireNos_[i])
            return false;
    }
    return true;
}

void QuizFormatShiire::displayResult()
{
    // Turns off the whole panel, which `onPress` also checks through `mouseEnabled`.
    setInput(false, true);
    ok_btn->visible = false;
    showResultMark(*result_mark);
    stopListeningToRelease();
}
