#pragma once
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {
class DisplayObject;
}
class LaneRotateContainer;

// Flies a sushi picture from the sending slot of a lane merge step into the receiving slot,
// chasing the receiving slot while the ring turns; arrives when closer than 30 or on its 17th
// frame.
class KyuinManager {
public:
    static constexpr int32_t CNT_MAX = static_cast<int32_t>(24 * 0.7);

    explicit KyuinManager(LaneRotateContainer& kyuinMC) : kyuinMC_(&kyuinMC) {}

    bool _start(int32_t x, int32_t y, std::unique_ptr<rt::DisplayObject> picture, LaneRotateContainer* target,
                std::function<void(LaneRotateContainer&)> callback);
    void play_loop();
    bool isKyuin() const { return isKyuin_; }
    void _remove() {}
    void _delete();

private:
    void finish(bool arrived);

    LaneRotateContainer* kyuinMC_;
    rt::WeakRef<LaneRotateContainer> targetMC_;
    std::function<void(LaneRotateContainer&)> callbackFunction_;
    bool isKyuin_ = false;
    int32_t cnt_ = 0;
};
