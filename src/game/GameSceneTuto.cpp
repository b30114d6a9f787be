// The tutorial: the hand, the layer and the board frame for the first missing step, and the
// board drop that can only merge until the first merge was followed by a refresh.
#include "game/GameScene.h"

#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/Shari.h"
#include "state/StatesManager.h"

#include <cmath>

namespace {
// TutoHand's fingertip lies 50 units up and left of its origin, so adding this to x and y puts the
// tip on the point.
constexpr double HAND_OFFSET = 50;
constexpr double LANE_POINT_RADIUS = 250;
constexpr double LANE_POINT_RADIAN = 0.7;
constexpr int32_t HAND_FRAMES = 24;

rt::Point whole(rt::Point p) { return {std::trunc(p.x), std::trunc(p.y)}; }
} // namespace

// Works from the step bits alone: the hand and the frame are reset, then the if chain picks the
// first step whose bit is missing. The layer is not reset; it stays as an earlier call left it
// until the TUTO_RELEASE branch fades it out.
void GameScene::updateTuto()
{
    if (!tutoHand_mc || !tutoLayer_mc || !tutoWaku_mc)
        return;
    uint32_t tuto = stm_->states().tutoCount();
    tutoHand_mc->_del();
    // Without this, a looping move from an earlier step would keep writing x and y and pull the
    // hand off the still position set below.
    tutoHand_mc->move_stop();
    tutoWaku_mc->visible = false;

    auto cellPoint = [this](const rt::DisplayObject* cell) {
        return whole({base->x + cell->x + HAND_OFFSET, base->y + cell->y + HAND_OFFSET});
    };
    auto enable = [](rt::DisplayObject* o, bool on) {
        if (o)
            o->mouseEnabled = on;
    };
    Shari* shari0 = base->getShari(0);
    Shari* shari1 = base->getShari(1);
    MC_SUSHI_Container* sushi0 = base->getSushi(0);
    MC_SUSHI_Container* sushi1 = base->getSushi(1);

    if (!(tuto & TUTO_PUT0)) {
        tutoLayer_mc->_set();
        tutoWaku_mc->visible = true;
        rt::Point p = cellPoint(shari0);
        tutoHand_mc->x = p.x;
        tutoHand_mc->y = p.y;
        tutoHand_mc->_set();
        enable(shari1, false);
        enable(sushi0, false);
        enable(sushi1, false);
    } else if (!(tuto & TUTO_PUT1)) {
        tutoLayer_mc->_set();
        tutoWaku_mc->visible = true;
        rt::Point p = cellPoint(shari1);
        tutoHand_mc->x = p.x;
        tutoHand_mc->y = p.y;
        tutoHand_mc->_set();
        // Undoes the lock that the TUTO_PUT0 step put on this piece.
        enable(shari1, true);
        enable(sushi0, false);
        enable(sushi1, false);
    } else if (!(tuto & TUTO_MERGE)) {
        tutoLayer_mc->_set();
        tutoWaku_mc->visible = true;
        tutoHand_mc->move_start(cellPoint(sushi0), cellPoint(sushi1), HAND_FRAMES);
        tutoHand_mc->_set();
        enable(sushi0, true);
        enable(sushi1, true);
    } else if (!(tuto & TUTO_RELEASE)) {
        tutoLayer_mc->_del();
    } else if (!(tuto & TUTO_LANE)) {
        // Either slot may be the deactive one after the merge, so the hand starts from slot 0
        // unless that one is deactive.
        const MC_SUSHI_Container* from = sushi0->isDeactive() ? sushi1 : sushi0;
        rt::Point to = whole({plateStock->x + HAND_OFFSET, plateStock->y + HAND_OFFSET});
        tutoHand_mc->move_start(cellPoint(from), to, HAND_FRAMES);
        tutoHand_mc->_set();
    } else if ((tuto & TUTO_PUT2) && !(tuto & TUTO_LANE2)) {
        const MC_SUSHI_Container* from = nullptr;
        for (int32_t i = 0; i < 3 && !from; ++i)
            if (MC_SUSHI_Container* c = base->getSushi(i); c && !c->isDeactive())
                from = c;
        if (from) {
            // A point on a circle round the lane's origin: 250 * cos(0.7) is about 191.2 and 250 *
            // sin(0.7) about 161.1, so with the offset the hand ends near (241, 211) from that
            // origin.
            rt::Point to = whole({lane->x + LANE_POINT_RADIUS * std::cos(LANE_POINT_RADIAN) + HAND_OFFSET,
                                  lane->y + LANE_POINT_RADIUS * std::sin(LANE_POINT_RADIAN) + HAND_OFFSET});
            tutoHand_mc->move_start(cellPoint(from), to, HAND_FRAMES * 2);
            tutoHand_mc->_set();
        }
    }
}

void GameScene::dragBase_end_tuto()
{
    int32_t target = getBaseMergeTargetIndex();
    // Index 0 is a valid target. lvupSushi runs only when there is one, and its refusal is handled
    // like a missing target.
    if (target >= 0 && base->lvupSushi(target)) {
        base->selectMerge(target);
        base->resetCtrl();
        checkSushiReleaseToDisp(dragSushiNo_ + 1);
        addExp(Pro::MERGE_EXP);
        States& st = stm_->states();
        // The bit joins those already set, and must be in place before updateTuto, which reads it
        // to get past the merge step.
        st.tutoCount(st.tutoCount() | TUTO_MERGE);
        stm_->save();
        updateTuto();
    } else {
        base->resetCtrl();
        base->update();
    }
    plateStock->setTopPlateVisible(true);
    detachPlateEff(true);
    detachPlateEff(false);
    endDrag();
}
