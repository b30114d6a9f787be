/*
 * Turns pointer positions into changes on the ring for two kinds of drag: a plate taken from a
 * lane slot, which reorders the ring as it moves, and a plate from elsewhere, which looks for an
 * empty slot. The first works through selectRotationsIndex and the sort manager, the second
 * through newPutTargetIndex_ and putMC. replacePlate and delSelectTarget act on the selected slot,
 * so they must run before resetCtrl, which forgets it. Both drags also keep the merge preview, its
 * marker and its sound in step with the plate's position.
 */
#include "lane/IGameScene.h"
#include "lane/Lane.h"
#include "lane/LaneSound.h"
#include "lane/RotateManager.h"
#include "lane/SortManager.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/SushiPlate.h"
#include "shell/MCFactory.h"
#include "shell/MyFuncs.h"
#include "state/StatesManager.h"

#include <cmath>
#include <numbers>

namespace {
// The cast cuts toward zero, so 11.3 gives 11 and -11.3 gives -11.
int32_t wholeDegrees(double y, double x) { return static_cast<int32_t>(std::atan2(y, x) * 180 / std::numbers::pi); }
} // namespace

rt::Point Lane::pointerInLane() const
{
    if (!scene_)
        return {};
    return globalToLocal(scene_->pointerPosition());
}

void Lane::mouseDown()
{
    if (!scene_)
        return;
    // The press position is stored before the mode test, so swipe has a reference point in the
    // other modes too.
    mouseMovingFlg_ = true;
    rt::Point p = pointerInLane();
    mouseDownX_ = static_cast<int32_t>(p.x);
    mouseDownY_ = static_cast<int32_t>(p.y);
    if (mode != MODE_NORMAL)
        return;
    // Only in normal mode can a plate be picked up, and never from the slot that is receiving a
    // merge.
    int32_t slot = getHitRotatesIndex(mouseDownX_, mouseDownY_);
    if (slot < 0 || slot >= ROTATIONS_NUM_MAX || slot == mergingIndex_)
        return;
    // The slot is selected before the scene is asked to start the drag, and the selection is
    // undone if the scene refuses.
    selectRotationsIndex = slot;
    if (sushiNos[slot] <= 0)
        return;
    rt::Point at = localToGlobal({rotations[slot]->x, rotations[slot]->y});
    if (scene_->dragLane_start(sushiNos[slot], plateNos[slot], slot, at.x, at.y))
        update();
    else
        selectRotationsIndex = -1;
}

void Lane::mouseUp() { mouseMovingFlg_ = false; }

int32_t Lane::getHitRotatesIndex(int32_t x, int32_t y) const
{
    int32_t best = -1;
    // Squared distances avoid a square root. The comparison is strict, so a slot must lie nearer
    // than 65 to count, and of two equally near slots the lower index wins; with none in reach the
    // result is -1.
    int64_t bestD = static_cast<int64_t>(65) * 65;
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        int64_t dx = static_cast<int32_t>(rotations[i]->x - x);
        int64_t dy = static_cast<int32_t>(rotations[i]->y - y);
        int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

bool Lane::isInDragArea(const rt::DisplayObject& clip) const
{
    rt::Point c = clip.localToGlobal({0, 0});
    rt::Point o = localToGlobal({0, 0});
    // The offset is cut to whole units and then squared in 64 bits, so large coordinates cannot
    // overflow the sum.
    int64_t dx = static_cast<int32_t>(c.x - o.x);
    int64_t dy = static_cast<int32_t>(c.y - o.y);
    int64_t d = dx * dx + dy * dy;
    return d >= int64_t(DRAG_INLINE_RADIUS) * DRAG_INLINE_RADIUS && d <= int64_t(DRAG_OUTLINE_RADIUS) * DRAG_OUTLINE_RADIUS;
}

int32_t Lane::getLanePosAsIndex(const rt::DisplayObject& clip) const
{
    rt::Point c = clip.localToGlobal({0, 0});
    rt::Point o = localToGlobal({0, 0});
    // atan2 yields -180 to 180; adding 360 and taking the remainder brings that into 0 up to 360.
    // Straight up on screen, -90 becomes 270.
    double deg = std::fmod(std::atan2(c.y - o.y, c.x - o.x) * 180 / std::numbers::pi + 360, 360.0);
    return rotateManager->getIndexFromDegree(static_cast<int32_t>(deg));
}

void Lane::swipe()
{
    rt::Point p = pointerInLane();
    int32_t cx = static_cast<int32_t>(p.x);
    int32_t cy = static_cast<int32_t>(p.y);
    int32_t aNow = wholeDegrees(cy, cx);
    int32_t aRef = wholeDegrees(mouseDownY_, mouseDownX_);
    int32_t d = MyFuncs::getCircleDefShorter(360, aRef, aNow);
    // The radius is taken half a move ahead of the pointer. From (250, 0) to (250, 50) this gives
    // (250, 75), so r is 261 after truncation.
    int32_t rx = static_cast<int32_t>((cx - mouseDownX_) / 2.0 + cx);
    int32_t ry = static_cast<int32_t>((cy - mouseDownY_) / 2.0 + cy);
    int32_t r = static_cast<int32_t>(std::sqrt(static_cast<double>(rx) * rx + static_cast<double>(ry) * ry));
    // The angle turned is scaled by distance from the centre: at r = 250 it counts as it is, at r
    // = 500 it counts double. An angle of 11 at r = 261 gives 11.48, cut to 11.
    swipePower_ = static_cast<int32_t>(d * (r / static_cast<double>(RADIUS)));
    // The reference moves on, so the next call measures only the movement since this one.
    mouseDownX_ = cx;
    mouseDownY_ = cy;
}

void Lane::followLaneDrag()
{
    DragContainer& dc = scene_->dragContainer();
    // Entering or leaving the bin or the stock only redraws the held slot and ends this call;
    // reordering waits for a later call with no such change.
    bool onBin = scene_->isDragOnGomibako();
    if (onBin != onGomibakoFlg_) {
        onGomibakoFlg_ = onBin;
        updateTarget(selectRotationsIndex);
        return;
    }
    bool onStock = scene_->isDragOnPlateStock();
    if (onStock != onPlateStockFlg_) {
        onPlateStockFlg_ = onStock;
        updateTarget(selectRotationsIndex);
        return;
    }
    if (!isInDragArea(dc))
        return;
    int32_t slot = getLanePosAsIndex(dc);
    if (slot < 0 || slot == selectRotationsIndex)
        return;
    selectRotationsIndex = slot;
    // The swap partner and the slot's old content are read before check is called, so the
    // animations below are chosen from the state before it.
    swapTargetIndex_ = sortManager_->getLastSwapIndex(slot);
    if (swapTargetIndex_ >= 0) {
        int32_t had = sushiNos[slot];
        sortManager_->check(slot);
        // An empty slot has no plate to move aside, so only the sound is played for it.
        if (had > 0) {
            sortManager_->startMoveMC(swapTargetIndex_, slot, dc.sushiPlate());
            sortManager_->startSwapMC(slot, swapTargetIndex_);
        }
        LaneSound::playSE(LaneSound::EFFECT_KACHI);
    }
    // The preview belonged to the previous order of plates and is dropped once the held plate has
    // moved to another slot.
    if (mergeDataYokoku_) {
        LaneSound::stopSE(LaneSound::EFFECT_SHINE);
        forgetPreview();
        removeMarker();
    }
    if (newYokoku_mc->isActive() &&
        (newYokokuTargetIndex_ < 0 || sushiNos[newYokokuTargetIndex_] != stm_->states().newestSushiNo() - 1)) {
        LaneSound::stopSE(LaneSound::EFFECT_SHINE);
        removeMarker();
    }
    update();
}

void Lane::followPutDrag()
{
    DragContainer& dc = scene_->dragContainer();
    bool lost = false;
    bool set = false;
    if (scene_->isDragOnGomibako() || scene_->isDragOnPlateStock()) {
        lost = newPutTargetIndex_ >= 0;
    } else if (isInDragArea(dc)) {
        int32_t slot = getLanePosAsIndex(dc);
        // Occupied slots are skipped without losing the target: a plate dragged across one keeps
        // the last empty slot it found. The target is lost only over the bin, over the stock or
        // outside the band.
        if (slot >= 0 && slot < ROTATIONS_NUM_MAX && slot != newPutTargetIndex_ && sushiNos[slot] <= 0) {
            newPutTargetIndex_ = slot;
            set = true;
        }
    } else {
        lost = newPutTargetIndex_ >= 0;
    }
    if (set) {
        putMC->_off();
        putMC->x = rotations[newPutTargetIndex_]->x;
        putMC->y = rotations[newPutTargetIndex_]->y;
        SushiPlate* held = dc.sushiPlate();
        int32_t heldNo = held ? held->sushiNo() : -1;
        // checkMergeYokoku also returns false for a chain that makes no new number, so a marker
        // left from the earlier slot has to be taken down here.
        if (!checkMergeYokoku(newPutTargetIndex_, heldNo) && newYokoku_mc->isActive()) {
            removeMarker();
            LaneSound::stopSE(LaneSound::EFFECT_SHINE);
            forgetPreview();
        }
    }
    if (lost) {
        LaneSound::playSE(LaneSound::EFFECT_FAIL);
        putMC->_del();
        newPutTargetIndex_ = -1;
        if (newYokoku_mc->isActive()) {
            removeMarker();
            LaneSound::stopSE(LaneSound::EFFECT_SHINE);
            forgetPreview();
        }
    }
}

void Lane::startCtrl()
{
    // Expects selectRotationsIndex to be set already, since sorting starts from that slot.
    isDragging_ = true;
    if (sortManager_)
        sortManager_->start(selectRotationsIndex);
}

void Lane::replacePlate()
{
    int32_t i = selectRotationsIndex;
    if (i < 0 || i >= ROTATIONS_NUM_MAX)
        return;
    sushiNosVisibleFlgs[i] = true;
    setSlotPicture(i);
    rotations[i]->_on();
    saveSushiLane();
    // mergeCheck needs both flags, so both are raised for the plate just put back.
    mergeCheckFlg = true;
    mergeCheckUpdateFlg_ = true;
    LaneSound::playSE(LaneSound::SYSTEM_PUT_PLATE);
}

void Lane::delSelectTarget()
{
    int32_t i = selectRotationsIndex;
    if (i < 0 || i >= ROTATIONS_NUM_MAX || !stm_)
        return;
    sushiNos[i] = -1;
    plateNos[i] = -1;
    platesRarePutTimes[i] = 0;
    recountPlateNum();
    States& st = stm_->states();
    // Copies the cleared values into the saved state, passing over a saved list that is absent or
    // too short for this slot.
    auto put = [i](auto& vec, auto v) {
        if (vec && static_cast<size_t>(i) < vec->size())
            (*vec)[static_cast<size_t>(i)] = v;
    };
    put(st.sushisAtLane, -1);
    put(st.platesAtLane, -1);
    put(st.platesRarePutTimeAtLane, 0.0);
    stm_->save();
    forgetPreview();
    // While a chain is running the marker and its sound belong to that chain and are left alone.
    if (!mergeData_) {
        removeMarker();
        LaneSound::stopSE(LaneSound::EFFECT_SHINE);
    }
    updateTarget(i);
}

void Lane::resetCtrl()
{
    selectRotationsIndex = -1;
    // Tested before newPutTargetIndex_ is cleared below, because only a drag with a drop target
    // can have left a marker here.
    if (newPutTargetIndex_ >= 0 && !mergeData_) {
        removeMarker();
        LaneSound::stopSE(LaneSound::EFFECT_SHINE);
    }
    newPutTargetIndex_ = -1;
    // Remembered before the flag is cleared, since the recheck below depends on it.
    bool dropped = isDragging_;
    isDragging_ = false;
    onGomibakoFlg_ = false;
    onPlateStockFlg_ = false;
    if (sortManager_)
        sortManager_->end();
    saveSushiLane();
    // NOTE: chains through the held slot were put off while it was held; look again now.
    if (dropped)
        mergeCheckFlg = true;
    update();
}

void Lane::setPutMC(int32_t sushiNo, int32_t plateNo)
{
    if (!scene_)
        return;
    if (auto plate = scene_->mcFactory().getSushiPlate(sushiNo, plateNo))
        putMC->_set(std::move(plate));
    putMC->_del();
}

void Lane::delPutMC()
{
    // A plate that landed keeps its preview, because mergeCheck starts the chain from it; a drag
    // that ended without landing drops it.
    bool placed = newPutTargetIndex_ >= 0 && sushiNos[newPutTargetIndex_] > 0;
    if (!placed) {
        forgetPreview();
        if (!mergeData_) {
            removeMarker();
            LaneSound::stopSE(LaneSound::EFFECT_SHINE);
        }
    }
    newPutTargetIndex_ = -1;
    putMC->_del();
}
