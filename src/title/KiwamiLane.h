#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>
#include <vector>

class KiwamiScene;
class LaneRotateContainer;
class MCFactory;
class MyClickManager;
class RotateManager;
class StatesManager;

// The final mode's ring: the plates of the main lane, from the save, on the same 18-slot ring,
// turning 0.01 degree a frame. A plate can be picked up and is put back in its slot; nothing is
// paid, merged or reordered here, and the save is written only when a plate is put back. The
// ring takes no pointer input itself: the scene tells it of presses and releases.
class KiwamiLane : public rt::MovieClip {
public:
    static constexpr int32_t ROTATIONS_NUM_MAX = 18;
    static constexpr double KAKUSOKUDO = 0.01;

    KiwamiLane();
    ~KiwamiLane() override;

    void _init(KiwamiScene& scene);
    void _remove();
    void play_loop();
    // Picks up the plate under the pointer.
    void mouseDown();
    void mouseUp() {}
    void startCtrl() { _isDragging = true; }
    void resetCtrl();
    void replacePlate();
    void saveSushiLane();
    void update();
    void updateTarget(int32_t index);
    // The nearest slot within 65 units of the point (lane units), the lower index on a tie; -1.
    int32_t getHitRotatesIndex(int32_t x, int32_t y) const;

    std::vector<int32_t> sushiNos;
    std::vector<int32_t> plateNos;
    std::vector<double> platesRarePutTimes;
    std::vector<LaneRotateContainer*> rotations;
    std::unique_ptr<RotateManager> rotateManager;
    rt::MovieClip* haikei = nullptr;
    rt::MovieClip* haikei2 = nullptr;
    bool _isDragging = false;
    int32_t selectRotationsIndex = -1;

private:
    static bool isSlot(int32_t i) { return i >= 0 && i < ROTATIONS_NUM_MAX; }

    KiwamiScene* kiwamiScene_ = nullptr;
    StatesManager* stm_ = nullptr;
    MCFactory* mcFactory_ = nullptr;
    MyClickManager* myClickManager_ = nullptr;
};
