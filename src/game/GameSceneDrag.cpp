// Drag and drop between the board, the lane, the plate stock and the trash bin, and the bin's
// undo tap.
#include "game/GameScene.h"

#include "game/gacha/GachaMachine.h"
#include "game/hud/ProduceBoard.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Stage.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

#include <cmath>

namespace {
// Carries a held sushi from pick-up to drop between the board, the lane, the plate stock and the
// bin, and puts the last binned item back. A start method fills the shared drag fields and the
// holder, tracking moves the preview while the piece is held, and the end method for that source
// tries its targets in a fixed order before endDrag clears the fields. A sushi from the board has
// no plate of its own: it borrows the stock's top plate once it leaves the board, and plateEff_mc
// shows that plate flying either way.
int32_t whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

// Ignores a missing log or a number outside it, and stops at zero: a count of 0 with delta -1
// stays 0, while 10 with delta 2 becomes 12.
void addToLog(IntVector& log, int32_t sushiNo, int32_t delta)
{
    if (!log || sushiNo < 0 || sushiNo >= static_cast<int32_t>(log->size()))
        return;
    int32_t& n = (*log)[static_cast<size_t>(sushiNo)];
    n = n + delta < 0 ? 0 : n + delta;
}
} // namespace

rt::Point GameScene::pointerPosition()
{
    // With no stage the result is a default point, so callers need no check of their own.
    rt::Stage* s = stage();
    return s ? s->pointerPosition() : rt::Point{};
}

// True from the newest sushi up to, but not including, the mode's cap. With newest 7 and cap 30,
// sushi 7 is marked and 6 is not; once the newest is 30 itself, 30 < 30 fails and it may be thrown
// away.
bool GameScene::showNgMarkFor(int32_t sushiNo) const
{
    return stm_->states().newestSushiNo() <= sushiNo && sushiNo < mergeLvMaxAtMode_;
}

bool GameScene::dragBase_start(int32_t sushiNo, int32_t index)
{
    if (mode_ == MODE_FEVER)
        return false;
    int32_t plateNo = plateStock->topPlateNo();
    rt::Point p = globalToLocal(pointerPosition());
    dragContainer_->_set(mcFactory_->getSushiPlate(sushiNo, plateNo), whole(p.x), whole(p.y));
    // Over the board a sushi shows without a plate; dragTracking brings the plate in when the
    // piece leaves.
    if (SushiPlate* piece = dragContainer_->sushiPlate(); piece && piece->plate_mc)
        piece->plate_mc->visible = false;
    dragSushiNo_ = sushiNo;
    dragPlateNo_ = plateNo;
    dragIndex_ = index;
    dragMode_ = DRAG_MODE_BASE;
    // The drag begins on the board, so the first crossing dragTracking can notice is the one
    // outwards.
    prevInBase_ = true;
    sound_->playSE(SOUND_ID::SYSTEM_PICKUP);
    // A fresh log for each board drag, seeded with no target (-1), so a hit from an earlier drag
    // cannot decide this drop.
    hitLog_base.emplace();
    hitLog_base->updateLog(whole(dragContainer_->x), whole(dragContainer_->y), -1);
    lane->setPutMC(sushiNo, plateNo);
    if (showNgMarkFor(sushiNo))
        gomibako->ng_mark->visible = true;
    return true;
}

bool GameScene::dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, double posX, double posY)
{
    // A lane drag also refuses to start over one already under way, which would overwrite the
    // shared drag fields.
    if (dragMode_ != DRAG_MODE_NONE || mode_ == MODE_FEVER)
        return false;
    dragMode_ = DRAG_MODE_LANE;
    dragSushiNo_ = sushiNo;
    dragPlateNo_ = plateNo;
    dragIndex_ = index;
    dragContainer_->_set(mcFactory_->getSushiPlate(sushiNo, plateNo), whole(posX), whole(posY));
    lane->startCtrl();
    sound_->playSE(SOUND_ID::SYSTEM_PICKUP);
    if (showNgMarkFor(sushiNo))
        gomibako->ng_mark->visible = true;
    return true;
}

bool GameScene::dragPlateStock_start(int32_t sushiNo, int32_t plateNo)
{
    if (mode_ == MODE_FEVER)
        return false;
    dragMode_ = DRAG_MODE_PLATESTOCK;
    dragSushiNo_ = sushiNo;
    dragPlateNo_ = plateNo;
    dragIndex_ = 0;
    rt::Point p = globalToLocal(pointerPosition());
    // The piece is held 25 units above the pointer: a pointer at y 300.7 is cut to 300 and gives
    // 275.
    dragContainer_->_set(mcFactory_->getSushiPlate(sushiNo, plateNo), whole(p.x), whole(p.y) - 25);
    sound_->playSE(SOUND_ID::SYSTEM_PICKUP);
    lane->setPutMC(sushiNo, plateNo);
    if (showNgMarkFor(sushiNo))
        gomibako->ng_mark->visible = true;
    return true;
}

bool GameScene::isDragOnGomibako()
{
    // The newest sushi is never thrown away, except at the mode's cap.
    if (showNgMarkFor(dragSushiNo_))
        return false;
    rt::Point h = localToGlobal({dragContainer_->x, dragContainer_->y});
    rt::Point inParent = gomibako->parent() ? gomibako->parent()->globalToLocal(h) : h;
    return gomibako->visible && !gomibako->isMoving() && gomibako->hitTestPoint(inParent.x, inParent.y);
}

bool GameScene::holderOnStock0() const
{
    rt::Point h = localToGlobal({dragContainer_->x, dragContainer_->y});
    return plateStock->stock0 && plateStock->stock0->hitTestPoint(h.x, h.y);
}

// The stock takes a lane piece only while the gacha machine is idle and no sushi is already
// recorded on the stock.
bool GameScene::isDragOnPlateStock()
{
    return holderOnStock0() && gachaMachine->isStandby() && stm_->states().stockOnSushiNo() <= 0;
}

int32_t GameScene::getBaseMergeTargetIndex() const
{
    // The target under the holder right now wins; failing that, the hit log may still name one
    // touched shortly before the release. The result is -1 when neither has a target.
    if (MC_SUSHI_Container* t = base->getMergeTarget(dragSushiNo_, *dragContainer_))
        return t->no();
    if (hitLog_base)
        return hitLog_base->getLastHitTargetIndex(whole(dragContainer_->x), whole(dragContainer_->y));
    return -1;
}

void GameScene::attachPlateEff(bool toStock)
{
    // One listener id is kept per direction, and a nonzero id means it is already attached, so
    // repeated calls do not stack handlers.
    uint64_t& id = toStock ? plateEffToStockListener_ : plateEffToHolderListener_;
    if (id)
        return;
    id = plateEff_mc->addEventListener(
        PlateEffectMC::EVENT_COMPLETE,
        [this, toStock](rt::Event&) {
            if (toStock)
                event_plateEff_plateStock();
            else
                event_plateEff_dragContainer();
        },
        *this);
}

void GameScene::detachPlateEff(bool toStock)
{
    uint64_t& id = toStock ? plateEffToStockListener_ : plateEffToHolderListener_;
    if (id)
        plateEff_mc->removeEventListener(id);
    // The id must go back to zero, or attachPlateEff would take the removed listener for a live
    // one.
    id = 0;
}

// The flight home has landed: the stock's real top plate, hidden since the sushi left the board,
// takes over from the flying one.
void GameScene::event_plateEff_plateStock()
{
    plateStock->setTopPlateVisible(true);
    detachPlateEff(true);
}

void GameScene::event_plateEff_dragContainer()
{
    detachPlateEff(false);
    // The holder may be empty by the time the plate lands, and then there is no piece to show it
    // under.
    if (!dragContainer_->isActive())
        return;
    if (SushiPlate* piece = dragContainer_->sushiPlate(); piece && piece->plate_mc)
        piece->plate_mc->visible = true;
}

void GameScene::dragTracking()
{
    dragContainer_->play_loop();
    // The piece fades only where the bin would accept it, so a sushi that carries the NG mark
    // stays opaque.
    dragContainer_->alpha = isDragOnGomibako() ? 0.5 : 1;
    // The merge preview and the plate flights below concern board pieces only; lane and stock
    // pieces carry their own plate throughout.
    if (dragMode_ != DRAG_MODE_BASE)
        return;
    MC_SUSHI_Container* target = base->getMergeTarget(dragSushiNo_, *dragContainer_);
    int32_t index = target ? target->no() : -1;
    base->displayMergeTarget(index);
    if (hitLog_base)
        hitLog_base->updateLog(whole(dragContainer_->x), whole(dragContainer_->y), index);

    bool inBase = base->isInDragArea(*dragContainer_);
    SushiPlate* piece = dragContainer_->sushiPlate();
    // Comparing with the previous call makes a flight start once per crossing, not on each call
    // spent on the same side.
    if (inBase && !prevInBase_) {
        // Back over the board: the plate flies home to the stock.
        if (piece && piece->plate_mc)
            piece->plate_mc->visible = false;
        plateEff_mc->x = dragContainer_->x;
        plateEff_mc->y = dragContainer_->y;
        plateEff_mc->_set(plateStock, plateStock->topPlateNo());
        // Both directions wait for the same completion event on one clip, so the opposite listener
        // goes first. Left attached, it would show the plate in the holder when this flight
        // reaches the stock.
        detachPlateEff(false);
        attachPlateEff(true);
    } else if (!inBase && prevInBase_) {
        // Off the board: the stock's top plate flies under the held sushi.
        if (piece) {
            piece->_set(plateStock->topPlateNo());
            // The piece now has its plate, but it stays hidden until the flying one arrives, or
            // two would be seen.
            if (piece->plate_mc)
                piece->plate_mc->visible = false;
        }
        plateStock->setTopPlateVisible(false);
        plateEff_mc->x = plateStock->x;
        plateEff_mc->y = plateStock->y;
        plateEff_mc->_set(dragContainer_, plateStock->topPlateNo());
        detachPlateEff(true);
        attachPlateEff(false);
    }
    prevInBase_ = inBase;
}

// Also ends a drag that fever cuts short. It must come last in a drop, since the drop code still
// reads the drag fields, the held piece and the hit log that are cleared here.
void GameScene::endDrag()
{
    dragSushiNo_ = dragPlateNo_ = dragIndex_ = -1;
    dragContainer_->_del();
    hitLog_base.reset();
    lane->delPutMC();
    gomibako->ng_mark->visible = false;
    dragMode_ = DRAG_MODE_NONE;
}

void GameScene::dragBase_end()
{
    States& st = stm_->states();
    SushiPlate* piece = dragContainer_->sushiPlate();
    int32_t target = -1;
    if (piece && isDragOnGomibako()) {
        // The bin is given the top plate's rare time before delTopPlate removes that plate, so an
        // undo can restore it.
        gomibako->suteru(*piece, GomiData::TYPE_BASE, dragIndex_, plateStock->getTopPlateRareTime());
        base->delSelectTarget();
        base->resetCtrl();
        base->update();
        plateStock->delTopPlate();
        plateStock->setTopPlateVisible(true);
        gachaMachine->updateMode();
    } else if ((target = getBaseMergeTargetIndex()) >= 0) {
        // If the level-up is refused, the else branch puts the held sushi back on its cell and
        // nothing is logged.
        if (base->lvupSushi(target)) {
            base->selectMerge(target);
            base->resetCtrl();
            // Two equal sushi make the next number: merging 4 with 4 checks the release of 5 and
            // adds 2 to the deletion count of 4.
            checkSushiReleaseToDisp(dragSushiNo_ + 1);
            addExp(Pro::MERGE_EXP);
            if (shariHoudaiFlg_)
                st.shariHoudaiMergeCnt(st.shariHoudaiMergeCnt() + 1);
            addToLog(st.log_sushiDelCnt, dragSushiNo_, 2);
            stm_->save();
        } else {
            base->resetCtrl();
            base->update();
        }
        plateStock->setTopPlateVisible(true);
    } else if (lane->newPutTargetIndex() >= 0) {
        // The sushi and the stock's top plate are given up only after the lane has accepted them;
        // a refusal leaves both where they were.
        if (lane->addPlate(dragSushiNo_, plateStock->topPlateNo(), lane->newPutTargetIndex(),
                           plateStock->getTopPlateRareTime())) {
            base->delSelectTarget();
            plateStock->delTopPlate();
        }
        base->resetCtrl();
        base->update();
        plateStock->setTopPlateVisible(true);
    } else if (holderOnStock0()) {
        if (gachaMachine->isStandby() && st.stockOnSushiNo() <= 0) {
            // Only the sushi moves. The plate it lands on is still the stock's own, so no plate is
            // deleted.
            plateStock->setSushi(dragSushiNo_);
            base->delSelectTarget();
        }
        base->resetCtrl();
        base->update();
        plateStock->setTopPlateVisible(true);
    } else {
        // Dropped on nothing outside the board, the sushi returns at once but its plate flies
        // home. The stock's top plate stays hidden until that flight completes.
        if (!base->isInDragArea(*dragContainer_)) {
            plateEff_mc->x = dragContainer_->x;
            plateEff_mc->y = dragContainer_->y;
            plateEff_mc->_set(plateStock, plateStock->topPlateNo());
            attachPlateEff(true);
        }
        base->resetCtrl();
        base->update();
    }
    // Only the holder's listener is removed, as the holder is about to be emptied. The one for the
    // stock must survive the drop, because a flight home may still be running and has to show the
    // top plate when it lands.
    detachPlateEff(false);
    endDrag();
}

void GameScene::dragLane_end()
{
    States& st = stm_->states();
    SushiPlate* piece = dragContainer_->sushiPlate();
    // The slot and its rare time are read before delSelectTarget and resetCtrl change the lane's
    // selection. A slot outside the table gives a time of 0.
    int32_t slot = lane->selectRotationsIndex;
    double putTime = slot >= 0 && slot < Lane::ROTATIONS_NUM_MAX ? lane->platesRarePutTimes[static_cast<size_t>(slot)] : 0;
    if (piece && isDragOnGomibako()) {
        gomibako->suteru(*piece, GomiData::TYPE_LANE, slot, putTime);
        lane->delSelectTarget();
        produce_board->update(stm_->getProduces());
        dragContainer_->_del();
        lane->resetCtrl();
        // Taking a plate away changes the lane, so a new merge check is requested before the
        // update.
        lane->mergeCheckFlg = true;
        lane->update();
        gachaMachine->updateMode();
        st.log_gomiLaneCnt(st.log_gomiLaneCnt() + 1);
        stm_->save();
    } else if (isDragOnPlateStock()) {
        // The plate goes back on the stock first, with its rare time, and the sushi is then set on
        // top of it.
        plateStock->backPlate(dragPlateNo_, putTime);
        plateStock->setSushi(dragSushiNo_);
        lane->delSelectTarget();
        dragContainer_->_del();
        lane->resetCtrl();
        lane->update();
    } else {
        // Any other drop is settled by the lane itself, including one released over nothing.
        lane->replacePlate();
        dragContainer_->_del();
        lane->resetCtrl();
        sound_->playSE(SOUND_ID::SYSTEM_PUT_PLATE);
    }
    detachPlateEff(true);
    detachPlateEff(false);
    endDrag();
}

void GameScene::dragPlateStock_end()
{
    SushiPlate* piece = dragContainer_->sushiPlate();
    if (piece && isDragOnGomibako()) {
        // As with a board piece, the rare time is read while the plate is still on top of the
        // stock.
        gomibako->suteru(*piece, GomiData::TYPE_STOCK, 0, plateStock->getTopPlateRareTime());
        plateStock->delTopSushi();
        plateStock->delTopPlate();
        plateStock->resetCtrl();
        gachaMachine->updateMode();
    } else if (lane->newPutTargetIndex() >= 0) {
        // The lane may refuse the plate; then sushi and plate stay on the stock and resetCtrl ends
        // the hold.
        if (lane->addPlate(dragSushiNo_, dragPlateNo_, lane->newPutTargetIndex(), plateStock->getTopPlateRareTime())) {
            plateStock->delTopSushi();
            plateStock->delTopPlate();
        }
        plateStock->resetCtrl();
    } else {
        plateStock->resetCtrl();
        sound_->playSE(SOUND_ID::SYSTEM_PUT_PLATE);
    }
    detachPlateEff(true);
    detachPlateEff(false);
    endDrag();
}

void GameScene::gomibakoBtnStep()
{
    if (!gomibakoBtnFlg_)
        return;
    // The tap is used up even when it is refused below, so it does not fire later by itself.
    gomibakoBtnFlg_ = false;
    if (!canMouseEvent() || gomibako->isMoving())
        return;
    std::optional<GomiData>& gd = stm_->gomiData;
    // With nothing to put back, the tap just shows the plate number. This is also the case after a
    // plate gacha, which empties gomiData.
    if (!gd) {
        gomibako->dispSaraNum();
        sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
        return;
    }
    bool restored = false;
    // The rare time stood still while the item was in the bin.
    double putTime = Gomibako::putTimeFromNokori(gd->nokoriTime());
    switch (gd->type()) {
    case GomiData::TYPE_BASE: {
        // The old cell is preferred, then another that can take the sushi. With none, the index is
        // negative and the item stays in the bin.
        int32_t t = base->canGomiBack(gd->index()) ? gd->index() : base->getCanGomiBackGridIndex();
        if (t >= 0) {
            base->setGridSushiNo(t, gd->sushiNo());
            base->updateTarget(t);
            plateStock->backLastPlate();
            restored = true;
        }
        break;
    }
    case GomiData::TYPE_LANE:
        // While the lane is merging nothing is put back, and the item waits in the bin for another
        // tap.
        if (!lane->isMerging()) {
            int32_t t = lane->canAddPlate(gd->index()) ? gd->index() : lane->getDeactiveIndex();
            if (t >= 0)
                restored = lane->addPlate(gd->sushiNo(), gd->plateNo(), t, putTime);
        }
        break;
    case GomiData::TYPE_STOCK:
        plateStock->backPlate(gd->plateNo(), putTime);
        plateStock->setSushi(gd->sushiNo());
        restored = true;
        break;
    default:
        break;
    }
    if (restored) {
        States& st = stm_->states();
        int32_t sushiNo = gd->sushiNo();
        // gd refers to the state's own slot, so this empties the bin's memory and a second tap
        // cannot restore the item again. The sushi number is copied out first because the log
        // below needs it.
        gd.reset();
        st.log_gomiBackCnt(st.log_gomiBackCnt() + 1);
        // An undo costs one gacha point and takes one off the sushi's deletion count: 5 points
        // become 4.
        st.gachaPoint(st.gachaPoint() - 1);
        addToLog(st.log_sushiDelCnt, sushiNo, -1);
        stm_->save();
        gomibako->dispSaraNum();
        sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    gachaMachine->updateMode();
}
