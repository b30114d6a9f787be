#pragma once
#include "game/SceneRef.h"
#include "platform/Geom.h"
#include "platform/MovieClip.h"
#include "shell/EffectManager.h"

#include <cstdint>
#include <vector>

class Base;
class MC_SUSHI_Container;
class NetaPutEffect;

// The topping flights onto the board: each lands on the tapped cell and has the board redraw
// it, so the rice gives way to the sushi as the topping arrives.
class NetaEffLayer : public rt::MovieClip {
public:
    static constexpr int32_t NETA_EFF_NUM = 5;

    NetaEffLayer();
    ~NetaEffLayer() override;

    // Any scene with the board as its field `base`.
    template <class Scene>
    void _init(Scene& gameScene)
    {
        _init(SceneRef::of(gameScene.base));
    }
    void _init(Base& base);
    // False when every flight is busy and none started.
    bool displayNeta(MC_SUSHI_Container& target, int32_t sushiNo);
    void play_loop();
    void _remove();

    EffectManager& effects() { return effects_; }
    rt::Point spot() const { return spot_; }

private:
    void onLanded(NetaPutEffect& flight);

    Base* base_ = nullptr;
    EffectManager effects_;
    rt::Point spot_;
    std::vector<uint64_t> listeners_;
    std::vector<NetaPutEffect*> listened_;
};
