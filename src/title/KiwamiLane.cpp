/*
 * Shows the saved lane as a slowly turning ring and lets one plate at a time be lifted from it.
 * _init copies the three per-slot lists out of the game state, and drawing and picking work on
 * those copies. mouseDown finds the slot and hands its numbers to the scene, which stops the ring
 * through startCtrl. To put the plate back the scene calls replacePlate and then resetCtrl, in
 * that order, since resetCtrl forgets the slot. selectRotationsIndex names the lifted slot in
 * between.
 */
#include "title/KiwamiLane.h"

#include "lane/RotateManager.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "state/StatesManager.h"
#include "title/KiwamiScene.h"
#include "title/TitleLibrary.h"

#include <cmath>

KiwamiLane::KiwamiLane()
    : sushiNos(ROTATIONS_NUM_MAX, -1), plateNos(ROTATIONS_NUM_MAX, -1), platesRarePutTimes(ROTATIONS_NUM_MAX, 0)
{
    TitleLibrary::get().populate(*this, "KiwamiLane");
    haikei = &rt::child<rt::MovieClip>(*this, "haikei");
    haikei2 = &rt::child<rt::MovieClip>(*this, "haikei2");
    haikei->visible = false;
    haikei2->visible = false;
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        rotations.push_back(&addChild(std::make_unique<LaneRotateContainer>(i)));
    }
    mouseEnabled = false;
    mouseChildren = false;
}

// Defined here, where RotateManager is a complete type, as the unique_ptr member needs one to
// delete its object.
KiwamiLane::~KiwamiLane() = default;

void KiwamiLane::_init(KiwamiScene& scene)
{
    kiwamiScene_ = &scene;
    if (Main* m = Main::getInstance()) {
        stm_ = m->stm;
        myClickManager_ = m->myClickManager.get();
    }
    mcFactory_ = MCFactory::getInstance();
    if (stm_) {
        const States& st = stm_->states();
        // A saved list that is absent or too short leaves its remaining slots at -1, -1 and 0, so
        // all 18 entries are set whatever the save holds.
        for (size_t i = 0; i < static_cast<size_t>(ROTATIONS_NUM_MAX); ++i) {
            sushiNos[i] = st.sushisAtLane && i < st.sushisAtLane->size() ? (*st.sushisAtLane)[i] : -1;
            plateNos[i] = st.platesAtLane && i < st.platesAtLane->size() ? (*st.platesAtLane)[i] : -1;
            platesRarePutTimes[i] =
                st.platesRarePutTimeAtLane && i < st.platesRarePutTimeAtLane->size() ? (*st.platesRarePutTimeAtLane)[i] : 0;
        }
    }
    std::vector<rt::DisplayObject*> slots(rotations.begin(), rotations.end());
    rotateManager = std::make_unique<RotateManager>(slots, std::vector<rt::DisplayObject*>{haikei});
    rotateManager->_start();
    update();
}

void KiwamiLane::_remove()
{
    if (myClickManager_)
        myClickManager_->removeEventListenerAll(*this);
    if (rotateManager)
        rotateManager->_remove();
}

void KiwamiLane::play_loop()
{
    if (!rotateManager)
        return;
    // Only the automatic turn stops during a drag; the manager is still updated each frame.
    if (!_isDragging)
        rotateManager->play_loop_auto2(KAKUSOKUDO);
    rotateManager->update();
}

int32_t KiwamiLane::getHitRotatesIndex(int32_t x, int32_t y) const
{
    int32_t best = -1;
    // Starting from the squared radius and comparing strictly makes a point exactly on the radius
    // a miss. A slot 30 across and 40 down from the point scores 2500, and a later one must score
    // less to replace it.
    int64_t bestD = static_cast<int64_t>(LaneRotateContainer::HITAREA_RADIUS) * LaneRotateContainer::HITAREA_RADIUS;
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        int64_t dx = static_cast<int64_t>(std::trunc(rotations[static_cast<size_t>(i)]->x)) - x;
        int64_t dy = static_cast<int64_t>(std::trunc(rotations[static_cast<size_t>(i)]->y)) - y;
        int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

void KiwamiLane::mouseDown()
{
    rt::Stage* s = stage() ? stage() : rt::Stage::current();
    if (!s || !kiwamiScene_)
        return;
    rt::Point p = globalToLocal(s->pointerPosition());
    int32_t slot = getHitRotatesIndex(static_cast<int32_t>(std::trunc(p.x)), static_cast<int32_t>(std::trunc(p.y)));
    if (!isSlot(slot))
        return;
    selectRotationsIndex = slot;
    auto i = static_cast<size_t>(slot);
    // A slot holds a sushi when its number is above 0, as everywhere on this ring.
    if (sushiNos[i] <= 0)
        return;
    // The slot stands in lane units; adding the lane's own position gives the scene units in which
    // the drag picture is placed.
    int32_t px = static_cast<int32_t>(std::trunc(x + rotations[i]->x));
    int32_t py = static_cast<int32_t>(std::trunc(y + rotations[i]->y));
    // The slot is already selected here, so update() switches it off while the scene carries its
    // picture.
    if (kiwamiScene_->dragLane_start(sushiNos[i], plateNos[i], slot, px, py))
        update();
    else
        selectRotationsIndex = -1;
}

void KiwamiLane::resetCtrl()
{
    selectRotationsIndex = -1;
    _isDragging = false;
    update();
}

// Lifting a plate leaves its numbers in the lists, so the plate is rebuilt from them. The time
// gauge is not hidden here; the update() in the resetCtrl that follows does that.
void KiwamiLane::replacePlate()
{
    if (!isSlot(selectRotationsIndex))
        return;
    auto i = static_cast<size_t>(selectRotationsIndex);
    LaneRotateContainer& slot = *rotations[i];
    if (mcFactory_)
        slot._set(mcFactory_->getSushiPlate(sushiNos[i], plateNos[i]));
    slot._on();
    slot.visible = true;
    saveSushiLane();
}

// Puts fresh copies of all three lists into the state, replacing whatever was written there since
// _init. It must therefore not run after a clear has emptied a slot in the state.
void KiwamiLane::saveSushiLane()
{
    if (!stm_)
        return;
    States& st = stm_->states();
    st.platesAtLane = std::make_shared<std::vector<int32_t>>(plateNos);
    st.sushisAtLane = std::make_shared<std::vector<int32_t>>(sushiNos);
    st.platesRarePutTimeAtLane = std::make_shared<std::vector<double>>(platesRarePutTimes);
    stm_->save();
}

void KiwamiLane::update()
{
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i)
        updateTarget(i);
}

// Rebuilds one slot from the lists: a number of 0 or below clears it, and the lifted slot gets its
// plate but stays switched off.
void KiwamiLane::updateTarget(int32_t index)
{
    if (!isSlot(index))
        return;
    auto i = static_cast<size_t>(index);
    LaneRotateContainer& slot = *rotations[i];
    if (sushiNos[i] <= 0) {
        slot._del();
        return;
    }
    std::unique_ptr<SushiPlate> plate = mcFactory_ ? mcFactory_->getSushiPlate(sushiNos[i], plateNos[i]) : nullptr;
    if (plate && plate->time_gauge)
        plate->time_gauge->visible = false;
    slot._set(std::move(plate));
    if (index == selectRotationsIndex)
        slot._off();
    else
        slot._on();
}
