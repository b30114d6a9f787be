#pragma once
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>

class BitmapDataMaster;

// The plate picture that flies between the plate stock and the drag holder: half the whole-unit
// gap each step, "EVENT_COMPLETE" once the gap is below 50 units.
class PlateEffectMC : public rt::MovieClip {
public:
    static inline const std::string EVENT_COMPLETE = "EVENT_COMPLETE";

    explicit PlateEffectMC(BitmapDataMaster* bitmapDataMaster = nullptr);
    void _set(rt::DisplayObject* targetMC, int32_t plateTypeNo);
    void _del();
    void play_loop();
    bool isActive() const { return stat_ == 1; }

private:
    BitmapDataMaster* bdm_;
    rt::Bitmap* bitmap_ = nullptr;
    rt::WeakRef<rt::DisplayObject> target_;
    int32_t stat_ = 0;
};
