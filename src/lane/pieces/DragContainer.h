#pragma once
#include "platform/Sprite.h"

#include <cstdint>
#include <memory>

class SushiPlate;
class StatesManager;

// The one holder per screen of the plate being dragged (scale 1.3): it follows its owner's
// pointer 35 units above it once the pointer has moved off the whole unit the drag began on.
class DragContainer : public rt::Sprite {
public:
    static constexpr double FOLLOW_OFFSET_Y = -35;

    // Without a state manager, the application's one is used.
    explicit DragContainer(rt::DisplayObject& owner, StatesManager* stm = nullptr);

    void _set(std::unique_ptr<SushiPlate> sushiPlate, int32_t posX, int32_t posY);
    void _del();
    void play_loop();
    bool isActive() const { return stat_ == 1; }
    SushiPlate* sushiPlate() const;
    bool dragging() const { return dragging_; }
    int32_t frameCnt() const { return frameCnt_; }
    // Gives the held plate away (the holder stays active until `_del`).
    std::unique_ptr<SushiPlate> releasePlate();

private:
    rt::Point ownerPointer() const;

    rt::WeakRef<rt::DisplayObject> owner_;
    StatesManager* stm_;
    rt::WeakRef<SushiPlate> plate_;
    int32_t stat_ = 0;
    bool dragging_ = false;
    int32_t startX_ = 0;
    int32_t startY_ = 0;
    int32_t frameCnt_ = 0;
};
