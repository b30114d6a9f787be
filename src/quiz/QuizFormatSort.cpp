/*
 * Lets the player reorder a row of sushi by dragging, with the row making room while the piece is
 * held. `onPickUp` hides the slot and gives a copy to the drag container, `play_loop` moves the
 * number through `sushiNos_` as the piece passes the slots, and `onDrop` ends the drag. The clips
 * stay where they are; only the numbers move, and `displaySushiMCs` redraws the pictures from
 * them. `selectIndex_` is where the held number is now and `insertIndex_` where it should go; both
 * are -1 when nothing is held.
 */
#include "quiz/QuizFormatSort.h"

#include "lane/pieces/DragContainer.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "quiz/Quiz.h"
#include "shell/ButtonManager.h"
#include "shell/IntConv.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"

QuizFormatSort::QuizFormatSort()
{
    build("QuizFormatSort");
    if (main)
        mcFactory = main->mcFactory;
    for (std::int32_t i = 0; i < SUSHI_NUM; ++i) {
        std::string n = std::to_string(i);
        sushiMCs[i] = &rt::child<rt::MovieClip>(*this, "sushi" + n);
        numberMCs[i] = &rt::child(*this, "number_mc" + n);
        numberTexts[i] = &rt::child<rt::TextField>(*this, "number_mc" + n + "._text");
        sushiBitmaps[i] = &takePictureHolder(rt::child<rt::DisplayObjectContainer>(*sushiMCs[i], "_in"));
    }
    ok_btn = &rt::child<rt::MovieClip>(*this, "ok_btn");
    result_mark = &rt::child(*this, "result_mark");
    // Added last, so the held piece is drawn above the row.
    dragContainer_ = &addChild(std::make_unique<DragContainer>(*this, main ? main->stm : nullptr));
}

QuizFormatSort::~QuizFormatSort() = default;

void QuizFormatSort::_init()
{
    if (myClickManager) {
        std::weak_ptr<void> life = lifeToken();
        for (std::int32_t i = 0; i < SUSHI_NUM; ++i) {
            // The press then lands on the slot clip itself rather than on a child, and that clip
            // carries the key set below.
            sushiMCs[i]->mouseChildren = false;
            myClickManager->addEventListenerDown(*sushiMCs[i], [this, life](rt::Event& e) {
                if (!life.expired())
                    onPickUp(e);
            });
            // `onPickUp` reads this key back from the event to learn which slot was pressed.
            myClickManager->setKey(*sushiMCs[i], i);
        }
    }
    registButton(*ok_btn, [this] { onOk(); });
}

void QuizFormatSort::_remove() { removeAllInput(); }

void QuizFormatSort::_reload(const Quiz& data)
{
    auto* q = dynamic_cast<const SortQuiz*>(&data);
    if (!q)
        return;
    setInput(true, true);
    _answered = false;
    // The key is the sum of the four numbers, added in 64 bits because of the cast on the first.
    auto order = shuffle(q->no(), {q->sushiNo1(), q->sushiNo2(), q->sushiNo3(), q->sushiNo4()},
                         static_cast<std::int64_t>(q->sushiNo1()) + q->sushiNo2() + q->sushiNo3() + q->sushiNo4());
    std::copy(order.begin(), order.end(), sushiNos_.begin());
    result_mark->visible = false;
    displaySushiMCs();
    for (auto* n : numberMCs)
        n->visible = false;
    setOk(*ok_btn, true);
    listenToRelease([this] { onDrop(); });
}

void QuizFormatSort::displaySushiMCs()
{
    for (std::int32_t i = 0; i < SUSHI_NUM; ++i) {
        setSushiPicture(*sushiBitmaps[i], sushiNos_[i]);
        sushiMCs[i]->visible = true;
    }
    // The slot of the held sushi stays empty, which shows the player where it will land.
    if (insertIndex_ >= 0 && insertIndex_ < SUSHI_NUM)
        sushiMCs[insertIndex_]->visible = false;
}

void QuizFormatSort::onPickUp(rt::Event& e)
{
    if (_answered || !mouseEnabled || !myClickManager)
        return;
    std::int32_t k = myClickManager->getKey(e);
    if (k < 0 || k >= SUSHI_NUM)
        return;
    sushiMCs[k]->visible = false;
    selectIndex_ = insertIndex_ = k;
    std::unique_ptr<SushiPlate> piece = mcFactory ? mcFactory->getSushiPlate(sushiNos_[k], 0) : nullptr;
    // The number would give away the order, so the held piece hides it.
    if (piece && piece->number_mc)
        piece->number_mc->visible = false;
    rt::Stage* s = stage();
    rt::Point p = s ? globalToLocal(s->pointerPosition()) : rt::Point{};
    dragContainer_->_set(std::move(piece), toInt32(p.x), toInt32(p.y - PICK_OFFSET_Y));
    setOk(*ok_btn, false);
}

void QuizFormatSort::play_loop()
{
    if (!dragContainer_->isActive())
        return;
    dragContainer_->play_loop();
    // Searches from the right for the first slot whose x less half its width lies left of the
    // piece. If there is none, `insertIndex_` keeps its value.
    for (std::int32_t i = SUSHI_NUM - 1; i >= 0; --i) {
        const rt::MovieClip& slot = *sushiMCs[i];
        if (slot.x - slot.width() / 2 < dragContainer_->x) {
            insertIndex_ = i;
            break;
        }
    }
    if (insertIndex_ == selectIndex_ || selectIndex_ < 0)
        return;
    // Neighbour swaps carry the held number along and shift those it passes by one place. Moving
    // index 0 to 2 in {5, 2, 8, 3} gives {2, 5, 8, 3}, then {2, 8, 5, 3}.
    if (selectIndex_ < insertIndex_)
        for (std::int32_t i = selectIndex_; i < insertIndex_; ++i)
            std::swap(sushiNos_[i], sushiNos_[i + 1]);
    else
        for (std::int32_t i = selectIndex_; i > insertIndex_; --i)
            std::swap(sushiNos_[i], sushiNos_[i - 1]);
    selectIndex_ = insertIndex_;
    displaySushiMCs();
}

// Runs after any release on the stage, held piece or not. The order is already up to date from
// `play_loop`, so nothing is moved here.
void QuizFormatSort::onDrop()
{
    if (dragContainer_->isActive() && dragContainer_->sushiPlate())
        dragContainer_->_del();
    // Must come before the redraw, which would otherwise leave the gap hidden.
    selectIndex_ = insertIndex_ = -1;
    displaySushiMCs();
    setOk(*ok_btn, true);
}

void QuizFormatSort::onOk() { commit(); }

// Each number must be greater than the one to its left: {2, 3, 5, 8} passes and {2, 5, 3, 8} fails
// at the second pair.
bool QuizFormatSort::isCorrect()
{
    for (std::int32_t i = 0; i + 1 < SUSHI_NUM; ++i)
        if (sushiNos_[i] >= sushiNos_[i + 1])
            return false;
    return true;
}

void QuizFormatSort::displayResult()
{
    setInput(false, true);
    ok_btn->visible = false;
    showResultMark(*result_mark);
    for (std::int32_t i = 0; i < SUSHI_NUM; ++i) {
        // Written only now from the player's final order, so each number matches the sushi in its
        // slot.
        numberTexts[i]->setText(std::to_string(sushiNos_[i]));
        numberMCs[i]->visible = true;
    }
    stopListeningToRelease();
}
