#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>

class MCFactory;

// The capsule gacha machine: its tap area and its plate-gacha bubble are the scene's buttons.
// FIXME: a stand-in that is always on standby and never draws, until the gacha is built.
class GachaMachine : public rt::MovieClip {
public:
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_REN = 1;
    static constexpr int32_t MODE_PREMIUM = 2;
    static constexpr int32_t STAT_STANDBY = 0;
    static constexpr int32_t STAT_GACHA = 1;
    static constexpr int32_t TIME_GAUGE_WIDTH = 105;
    static inline const std::string EVENT_EXTRACTED_SUSHI = "EVENT_EXTRACTED_SUSHI";
    static inline const std::string EVENT_EXTRACTED_WASABI = "EVENT_EXTRACTED_WASABI";
    static inline const std::string EVENT_EXTRACTED_TICKET = "EVENT_EXTRACTED_TICKET";

    GachaMachine();

    template <class Scene>
    void _init(Scene& gameScene, MCFactory* mcFactory = nullptr)
    {
        (void)gameScene;
        (void)mcFactory;
        updateMode();
    }
    void updateMode();
    // The prize type drawn, or -1 when no draw started.
    int32_t gacha();
    void play_loop() {}
    bool isStandby() const { return stat_ == STAT_STANDBY; }
    int32_t lastSushiNo() const { return lastSushiNo_; }
    int32_t lastTicketNo() const { return lastTicketNo_; }
    int32_t mode() const { return mode_; }
    void call_extract_capsule() {}
    void call_open_capsule() {}
    void call_end_gachaMC() {}

    rt::MovieClip* machine_normal = nullptr;
    rt::MovieClip* normal_fukidashi = nullptr;
    rt::DisplayObject* tap_area = nullptr;

private:
    int32_t mode_ = MODE_NORMAL;
    int32_t stat_ = STAT_STANDBY;
    int32_t lastSushiNo_ = -1;
    int32_t lastTicketNo_ = -1;
};
