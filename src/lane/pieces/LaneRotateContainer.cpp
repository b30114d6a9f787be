/*
 * Holds one slot's picture and switches it between hidden, active and dimmed. Picture and state
 * are independent, so a slot can be refilled while hidden and shown later.
 */
#include "lane/pieces/LaneRotateContainer.h"

#include "lane/pieces/SushiPlate.h"

LaneRotateContainer::LaneRotateContainer(int32_t no) : no_(no)
{
    scaleX = 0.8;
    scaleY = 0.8;
    mouseChildren = false;
    _del();
}

void LaneRotateContainer::_set(std::unique_ptr<rt::DisplayObject> mc)
{
    // The old picture may have moved to another parent since, so it is removed only if it is still
    // here.
    if (rt::DisplayObject* old = mc_.get(); old && old->parent() == this)
        removeChild(*old);
    mc_.reset();
    if (!mc)
        return;
    mc->visible = true;
    mc_ = &addChild(std::move(mc));
    mouseChildren = false;
}

void LaneRotateContainer::_on()
{
    stat_ = STAT_ON;
    visible = true;
    alpha = 1;
    mouseEnabled = true;
}

void LaneRotateContainer::_off()
{
    stat_ = STAT_OFF;
    visible = true;
    alpha = 0.4;
    mouseEnabled = false;
}

void LaneRotateContainer::_del()
{
    stat_ = STAT_NONE;
    visible = false;
    mouseEnabled = false;
}

SushiPlate* LaneRotateContainer::plate() const { return dynamic_cast<SushiPlate*>(mc_.get()); }
