/*
 * Runs merge chains one step at a time, paced by animations. mergeCheck picks a chain and
 * mergeStep changes the numbers at once, then dispMerge sends the picture flying; its arrival
 * reaches call_endKyuin, which starts the merge clip. call_merge_complete then takes the next
 * step, extends the chain, finds another one or closes with endSequence. The numbers are therefore
 * ahead of the pictures while a step plays, and mergeData_ stays engaged between steps.
 * checkMergeYokoku uses the same chain search to announce a number not reached before.
 */
#include "lane/IGameScene.h"
#include "lane/KyuinManager.h"
#include "lane/Lane.h"
#include "lane/LaneSound.h"
#include "lane/MergeManager.h"
#include "lane/RotateManager.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MergeMC.h"
#include "shell/MCFactory.h"
#include "state/StatesManager.h"

#include <cmath>
#include <numbers>

int32_t Lane::heldIndex() const { return isDragging_ ? selectRotationsIndex : -1; }

void Lane::removeMarker()
{
    newYokokuTargetIndex_ = -1;
    newYokoku_mc->_del();
}

bool Lane::previewAwaitsDrop() const
{
    // True for a plate from outside the lane that is still being dragged over the empty slot its
    // preview was made for.
    return mergeDataYokoku_ && yokokuIndex_ >= 0 && sushiNos[yokokuIndex_] <= 0 && !isDragging_ && scene_ &&
           scene_->dragContainer().isActive();
}

void Lane::forgetPreview()
{
    mergeDataYokoku_.reset();
    yokokuIndex_ = -1;
}

void Lane::mergeCheck()
{
    // While a chain runs the flags are left set, so a request made in the meantime is not lost.
    if (!mergeCheckFlg || !mergeCheckUpdateFlg_ || mergeData_)
        return;
    mergeCheckFlg = false;
    mergeCheckUpdateFlg_ = false;

    std::optional<MergeData> md;
    // NOTE: a preview chain can be stepped only once its plate lies on its slot; until then it
    // stays remembered and this check takes the longest chain instead.
    if (mergeDataYokoku_ && yokokuIndex_ >= 0 && sushiNos[yokokuIndex_] > 0) {
        md = mergeDataYokoku_;
        forgetPreview();
    } else {
        md = mergeManager_->getLargestMergeDataAvoiding(sushiNos, heldIndex());
    }
    if (!md)
        return;
    // Run before the first step changes the numbers, so the marker can be placed on the chain's
    // last slot.
    checkMergeYokoku(md->countIndex(), sushiNos[md->countIndex()]);
    mergeData_ = md;
    if (!mergeStep(*mergeData_, false))
        mergeData_.reset();
}

bool Lane::mergeStep(MergeData& md, bool betweenSteps)
{
    const int32_t c = md.countIndex();
    const int32_t r = md.nextIndex();
    const int32_t held = heldIndex();
    // NOTE: a held plate is never merged: its picture must keep matching its slot.
    if (held >= 0 && (c == held || r == held))
        return false;
    // Read before merge, which is handed the numbers to change.
    const int32_t deleted = sushiNos[c];
    if (!mergeManager_->merge(md, sushiNos))
        return false;
    recountPlateNum();
    if (r == newYokokuTargetIndex_)
        removeMarker();
    // The first step of a chain started by mergeCheck shows no combo; nor does one that
    // call_merge_complete starts elsewhere, because the count was reset to 0.
    if (betweenSteps && comboCnt_ >= 1)
        dispCombo(c);
    States& st = stm_->states();
    auto countDeleted = [&] {
        // Each merge uses up two plates of the same number, hence 2. Numbers outside the log are
        // not counted.
        if (st.log_sushiDelCnt && deleted >= 0 && static_cast<size_t>(deleted) < st.log_sushiDelCnt->size())
            (*st.log_sushiDelCnt)[static_cast<size_t>(deleted)] += 2;
    };
    if (!betweenSteps)
        countDeleted();
    mergePlate(md);
    dispMerge(md);
    update();
    if (betweenSteps) {
        countDeleted();
        if (static_cast<uint32_t>(comboCnt_) > st.log_mergeLengthMax())
            st.log_mergeLengthMax(comboCnt_);
        stm_->save();
    }
    return true;
}

void Lane::dispCombo(int32_t sendingIndex)
{
    int32_t deg = rotateManager->getDegreeFromIndex(sendingIndex);
    double rad = deg * std::numbers::pi / 180;
    // The position is cut to whole units: a slot at 90 degrees gives (0, 200).
    rt::Point local{static_cast<double>(static_cast<int32_t>(COMBO_EFF_RADIUS * std::cos(rad))),
                    static_cast<double>(static_cast<int32_t>(COMBO_EFF_RADIUS * std::sin(rad)))};
    rt::Point stagePos = localToGlobal(local);
    scene_->dispMergeCombo(stagePos.x, stagePos.y, comboCnt_);
}

void Lane::mergePlate(const MergeData& md)
{
    const int32_t c = md.countIndex();
    const int32_t r = md.nextIndex();
    int32_t keptPlate;
    double keptTime;
    // The receiving slot keeps the higher plate number together with that plate's own time. With
    // plates 0 and 2 the result is 2 and its time; on a tie the sending slot's time is kept.
    if (plateNos[r] > plateNos[c]) {
        keptPlate = plateNos[r];
        keptTime = platesRarePutTimes[r];
    } else {
        keptPlate = plateNos[c];
        keptTime = platesRarePutTimes[c];
    }
    plateNos[r] = keptPlate;
    platesRarePutTimes[r] = keptTime;
    // The sending slot is emptied only after its values have been copied over.
    plateNos[c] = -1;
    platesRarePutTimes[c] = 0;
    if (keptPlate > 0) {
        States& st = stm_->states();
        st.log_rarePlateMergeCnt(st.log_rarePlateMergeCnt() + 1);
        stm_->save();
    }
}

void Lane::dispMerge(const MergeData& md)
{
    const int32_t c = md.countIndex();
    const int32_t r = md.nextIndex();
    LaneRotateContainer& from = *rotations[c];
    // The numbers are already merged, so the flying picture is one below the result: two 4s leave
    // 5 in the slot and a 4 flies.
    bool started = kyuinManager_->_start(static_cast<int32_t>(from.x), static_cast<int32_t>(from.y),
                                         scene_->mcFactory().getMC_SUSHI(sushiNos[r] - 1), rotations[r],
                                         [this](LaneRotateContainer& target) { call_endKyuin(target); });
    // NOTE: without a picture the suction cannot fly; the step goes on at once rather than
    // waiting for an arrival that never comes.
    if (!started)
        pendingArrival_ = r;
    scene_->checkSushiReleaseToDisp(sushiNos[r]);
    scene_->addExp(Pro::MERGE_EXP);
    sushiNosVisibleFlgs[c] = false;
    mergingIndex_ = r;
}

void Lane::call_endKyuin(LaneRotateContainer& target)
{
    isMerging_ = true;
    // The target is hidden because the merge clip plays in its place.
    target.visible = false;
    mergeMC->x = target.x;
    mergeMC->y = target.y;
    int32_t slot = target.no();
    int32_t number = slot >= 0 && slot < ROTATIONS_NUM_MAX ? sushiNos[slot] : 0;
    mergeMC->_start(slot, number, &target);
}

void Lane::call_merge(rt::DisplayObject& clip)
{
    if (scene_)
        scene_->startExpGetEffect(clip);
}

void Lane::call_merge_complete(int32_t index)
{
    if (!scene_)
        return;
    States& st = stm_->states();
    const int32_t held = heldIndex();
    std::optional<MergeData> md;
    bool found = false;
    if (mergeData_) {
        // The chain's end is read before toNext is given the chain, because the search for an
        // extension starts from that slot.
        int32_t end = mergeData_->endIndex();
        md = mergeManager_->toNext(mergeData_);
        // A held plate breaks the chain here; what follows then looks for a chain that avoids it.
        if (md && held >= 0 && (md->nextIndex() == held || md->countIndex() == held)) {
            md.reset();
            forgetPreview();
        }
        if (md) {
            // A chain of three merges runs with comboCnt_ at 0, 1 and 2, and an extension from its
            // last slot carries on with 3.
            ++comboCnt_;
            found = true;
        } else {
            saveSushiLane();
            removeMarker();
            md = mergeManager_->getMergeDataAvoiding(end, sushiNos, held);
            if (md) {
                ++comboCnt_;
                st.log_mergeExtendCnt(st.log_mergeExtendCnt() + 1);
                stm_->save();
                found = true;
            }
        }
    }
    if (!found) {
        // A chain found elsewhere on the ring does not continue the combo.
        comboCnt_ = 0;
        md = mergeManager_->getLargestMergeDataAvoiding(sushiNos, held);
    }
    if (md) {
        mergeData_ = md;
        if (mergeStep(*mergeData_, true))
            return;
        // The step was refused, so the chain, its preview, marker and sound are all dropped before
        // the sequence closes.
        mergeData_.reset();
        forgetPreview();
        removeMarker();
        LaneSound::stopSE(LaneSound::EFFECT_SHINE);
    }
    endSequence(index);
}

void Lane::endSequence(int32_t index)
{
    comboCnt_ = 0;
    saveSushiLane();
    isMerging_ = false;
    mergingIndex_ = -1;
    mergeData_.reset();
    // NOTE: the preview of a plate still held over its empty drop slot is kept for its drop.
    if (!previewAwaitsDrop())
        forgetPreview();
    newYokokuTargetIndex_ = -1;
    // The slot may have been hidden as a sender earlier in the sequence, so its plate is shown
    // again.
    if (index >= 0 && index < ROTATIONS_NUM_MAX)
        sushiNosVisibleFlgs[index] = true;
    update();
}

bool Lane::checkMergeYokoku(int32_t index, int32_t sushiNo)
{
    if (index < 0 || index >= ROTATIONS_NUM_MAX || !scene_)
        return false;
    // The search runs on a copy, so a plate that is only hovering is tried in the slot without
    // being placed there.
    std::vector<int32_t> copy = sushiNos;
    DragContainer& dc = scene_->dragContainer();
    if (dc.isActive() && !isDragging_) {
        // An outside plate cannot land on an occupied slot; the call ends and the earlier preview
        // stays as it was.
        if (copy[index] > 0)
            return false;
        copy[index] = sushiNo;
    }
    mergeDataYokoku_ = mergeManager_->getMergeData(index, copy);
    yokokuIndex_ = mergeDataYokoku_ ? index : -1;
    if (!mergeDataYokoku_)
        return false;
    const int32_t end = mergeDataYokoku_->endIndex();
    int32_t result = sushiNos[end] + 1;
    // The last merge gives one more than the number on the end slot. With 7 as the newest, an end
    // slot holding 7 announces 8, while one holding 6 announces nothing.
    if (result <= stm_->states().newestSushiNo())
        return false;
    // Acting only on a change of target keeps the sound from restarting on each call.
    if (newYokokuTargetIndex_ != end) {
        newYokokuTargetIndex_ = end;
        newYokoku_mc->_set(sushiNos[end]);
        newYokoku_mc->x = rotations[end]->x;
        newYokoku_mc->y = rotations[end]->y;
        LaneSound::playSE(LaneSound::EFFECT_SHINE);
    }
    return true;
}
