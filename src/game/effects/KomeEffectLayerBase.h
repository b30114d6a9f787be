#pragma once
#include "platform/Geom.h"
#include "platform/Sprite.h"
#include "shell/EffectManager.h"

#include <any>
#include <cstdint>
#include <optional>
#include <typeindex>

class KomeEffect;

// Swarms of rice grains: each swarm is an invisible carrier flying in a straight line, behind
// which the layer drops a few short-lived grains every frame for a while after the latest launch.
// The main game's layer (carriers to the rank board) and the final mode's (carriers out past the
// screen's edge) are this with their own carriers, trail length and grains per carrier.
class KomeEffectLayerBase : public rt::Sprite {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;
    static constexpr int32_t KOME_EFF_NUM = 100;
    // How far from a carrier its trail's extra grains may start, on each axis.
    static constexpr int32_t TRAIL_SCATTER = 30;

    // Steps every carrier and grain, then lays the trail while it is active.
    void play_loop();
    bool isTrailActive() const { return _stat == STAT_ACTIVE; }
    int32_t autoOffCnt() const { return autoOffCnt_; }
    EffectManager& effects() { return effects_; }

protected:
    // The trail runs `autoOffCntMax` + 1 frames after a launch and drops `extraMin` .. `extraMax`
    // grains beside each carrier besides the one on it.
    KomeEffectLayerBase(int32_t autoOffCntMax, int32_t extraMin, int32_t extraMax);

    // The carriers' pool first, then the grains'.
    template <class Carrier>
    void buildPools(uint32_t carrierNum, const std::any& carrierData = {})
    {
        effects_.registEffect<Carrier>(carrierNum, carrierData);
        carrierClass_ = std::type_index(typeid(Carrier));
        registGrains();
    }
    // One carrier from `start` (cut to whole units) towards `target`, and the trail restarted;
    // false when every carrier is in flight and the launch is dropped.
    bool launch(rt::Point start, rt::Point target);
    // One grain at (x, y) in the direction `deg`; a full pool drops it.
    void startKome(int32_t x, int32_t y, int32_t deg);

private:
    void registGrains();

    EffectManager effects_;
    std::optional<std::type_index> carrierClass_;
    int32_t _stat = STAT_DEACTIVE;
    int32_t autoOffCnt_ = 0;
    int32_t autoOffCntMax_;
    int32_t extraMin_;
    int32_t extraMax_;
};
