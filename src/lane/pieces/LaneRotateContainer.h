#pragma once
#include "platform/Sprite.h"

#include <cstdint>
#include <memory>

class SushiPlate;

// One slot holder of a lane ring (scale 0.8), holding the plated sushi of its slot in the
// states none, on and off.
class LaneRotateContainer : public rt::Sprite {
public:
    static constexpr int32_t HITAREA_RADIUS = 65;
    static constexpr int32_t STAT_NONE = 0;
    static constexpr int32_t STAT_ON = 1;
    static constexpr int32_t STAT_OFF = 2;

    explicit LaneRotateContainer(int32_t no = -1);

    // Replaces the held picture; the state does not change.
    void _set(std::unique_ptr<rt::DisplayObject> mc);
    void _on();
    void _off();
    // Hidden; the picture stays.
    void _del();
    bool isDeactive() const { return stat_ == STAT_NONE; }
    int32_t no() const { return no_; }
    int32_t stat() const { return stat_; }
    rt::DisplayObject* mc() const { return mc_.get(); }
    // The held picture as a plate, when it is one.
    SushiPlate* plate() const;

private:
    int32_t no_;
    int32_t stat_ = STAT_NONE;
    rt::WeakRef<rt::DisplayObject> mc_;
};
