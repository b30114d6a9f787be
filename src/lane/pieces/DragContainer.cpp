/*
 * Carries one plate along with the pointer. `_set` takes the plate and notes where the pointer is,
 * each `play_loop` call then counts a frame and moves the holder once the pointer has left that
 * spot, and `releasePlate` or `_del` lets the plate go. The plate is owned as a child of this
 * sprite; `plate_` is only a weak reference to it, so its parent is checked before it is removed.
 */
#include "lane/pieces/DragContainer.h"

#include "lane/pieces/SushiPlate.h"
#include "platform/Stage.h"
#include "shell/Main.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <cmath>

DragContainer::DragContainer(rt::DisplayObject& owner, StatesManager* stm) : owner_(&owner), stm_(stm)
{
    scaleX = 1.3;
    scaleY = 1.3;
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

rt::Point DragContainer::ownerPointer() const
{
    rt::DisplayObject* o = owner_.get();
    if (!o)
        return {};
    rt::Stage* st = o->stage();
    if (!st)
        return {};
    return o->globalToLocal(st->pointerPosition());
}

void DragContainer::_set(std::unique_ptr<SushiPlate> sushiPlate, int32_t posX, int32_t posY)
{
    stat_ = 1;
    visible = true;
    if (SushiPlate* old = plate_.get(); old && old->parent() == this)
        removeChild(*old);
    else if (numChildren() > 0)
        removeChildAt(0);
    plate_.reset();
    if (sushiPlate)
        plate_ = &addChild(std::move(sushiPlate));
    x = posX;
    y = posY;
    rt::Point p = ownerPointer();
    // Both coordinates are cut toward zero: a start at 10.7 is kept as 10, so a pointer at 10.2 is
    // no drag yet, while 11.0 is.
    startX_ = static_cast<int32_t>(std::trunc(p.x));
    startY_ = static_cast<int32_t>(std::trunc(p.y));
    frameCnt_ = 0;
}

void DragContainer::_del()
{
    stat_ = 0;
    visible = false;
    if (SushiPlate* old = plate_.get(); old && old->parent() == this)
        removeChild(*old);
    plate_.reset();
    dragging_ = false;
    frameCnt_ = 0;
}

SushiPlate* DragContainer::sushiPlate() const { return plate_.get(); }

std::unique_ptr<SushiPlate> DragContainer::releasePlate()
{
    SushiPlate* p = plate_.get();
    if (!p || p->parent() != this)
        return nullptr;
    plate_.reset();
    auto owned = removeChild(*p);
    // Ownership moves to a pointer of the plate's own type; without this release two owners would
    // delete the same plate.
    owned.release();
    return std::unique_ptr<SushiPlate>(p);
}

void DragContainer::play_loop()
{
    if (stat_ != 1)
        return;
    ++frameCnt_;
    StatesManager* stm = stm_;
    if (!stm)
        if (Main* m = Main::getInstance())
            stm = m->stm;
    // Past the stored record each further frame raises it and saves: with 50 stored, frame 51
    // writes 51 and frame 52 writes 52.
    if (stm && static_cast<double>(frameCnt_) > static_cast<double>(stm->states().log_dragFramesMax())) {
        stm->states().log_dragFramesMax(frameCnt_);
        stm->save();
    }
    rt::Point p = ownerPointer();
    if (!dragging_) {
        if (static_cast<int32_t>(std::trunc(p.x)) != startX_ || static_cast<int32_t>(std::trunc(p.y)) != startY_)
            dragging_ = true;
        // The call that notices the movement only sets the flag; the holder starts to follow on
        // the next one.
        return;
    }
    x = p.x;
    y = p.y + FOLLOW_OFFSET_Y;
}
