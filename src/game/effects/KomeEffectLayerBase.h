#pragma once
#include "game/effects/KomeEffect.h"
#include "platform/Geom.h"
#include "platform/Sprite.h"
#include "shell/EffectManager.h"

#include <any>
#include <cstdint>
#include <optional>
#include <typeindex>

class KomeCarrier;

// What the grain layers share: a pool of carriers and a pool of 100 grains, and the trail. Each
// frame the pools step; then, for a number of frames after the latest launch, every carrier in
// flight drops one grain at its place and a few more within 30 units around it.
class KomeEffectLayerBase : public rt::Sprite {
public:
    static constexpr int32_t KOME_EFF_NUM = 100;
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;
    static constexpr int32_t SCATTER = 30;

    void play_loop();

    // Carriers in flight.
    int32_t inFlight();
    int32_t trailStat() const { return _stat; }
    int32_t autoOffCnt() const { return autoOffCnt_; }
    EffectManager& effects() { return effects_; }

protected:
    // The trail lasts `autoOffCntMax` + 1 frames after a launch; each carrier then drops
    // extraMin .. extraMax grains beside the one at its place.
    KomeEffectLayerBase(int32_t autoOffCntMax, int32_t extraMin, int32_t extraMax);

    // The carrier pool first, then the grains, so a frame steps the carriers before the grains.
    template <class Carrier>
    void buildPools(uint32_t carrierNum, const std::any& carrierData = {})
    {
        effects_.registEffect<Carrier>(carrierNum, carrierData);
        effects_.registEffect<KomeEffect>(KOME_EFF_NUM);
        carrier_ = typeid(Carrier);
    }
    // One carrier from the start (cut to whole units) toward the target; the trail restarts.
    // False when every carrier is busy: the launch is dropped.
    bool launch(rt::Point startPoint, rt::Point targetPoint);
    // A grain at a point in a whole-degree direction; dropped when all grains are busy.
    void startKome(double x, double y, int32_t kakudo);

private:
    EffectManager effects_;
    std::optional<std::type_index> carrier_;
    int32_t autoOffCntMax_;
    int32_t extraMin_;
    int32_t extraMax_;
    int32_t _stat = STAT_DEACTIVE;
    int32_t autoOffCnt_ = 0;
};
