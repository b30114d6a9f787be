#pragma once
#include "platform/MovieClip.h"
#include "platform/TextField.h"

#include <cstdint>
#include <functional>
#include <string>

class ButtonManager;
class StatesManager;
class ShariTimeGauge;

// The rice dispenser's cool-down panel: closed, an open button with the countdown; opened, a
// panel whose every tap takes 3,000 ms off the cool-down, a reward button and the rice-tub box.
class ShariMachinePanel : public rt::MovieClip {
public:
    static inline const std::string EVENT_OPENED = "EVENT_OPENED";
    static inline const std::string EVENT_REWARD = "EVENT_REWARD";
    static inline const std::string EVENT_OHITSU_USE = "EVENT_OHITSU_USE";
    static constexpr double DEACTIVE_TIMES = 900000;
    static constexpr double SHARI_MACHINE_TAP_TIME = 3000;
    static constexpr int32_t PANEL_CLOSED = 0;
    static constexpr int32_t PANEL_OPENING = 1;
    static constexpr int32_t PANEL_OPENED = 2;
    static constexpr int32_t PANEL_CLOSING = 3;

    struct Services {
        StatesManager* stm = nullptr;
        ButtonManager* buttonManager = nullptr;
        std::function<double()> now;          // game clock
        std::function<double()> monotonicMs;  // once-a-second refresh
        std::function<std::string()> manufacturer;
    };
    // Missing services are taken from the application object.
    ShariMachinePanel();
    explicit ShariMachinePanel(Services services);
    ~ShariMachinePanel() override;

    // The game state of the board the panel is placed in.
    void setStatesManager(StatesManager& stm) { s_.stm = &stm; }
    void _init();
    void _remove() {}
    void _set();
    void _del();
    bool isActive() const { return stat_ == 1; }
    void play_loop();
    void call_panel_opened();
    void call_panel_closed();

    // Called at once when a tap ends the cool-down, so the dispenser is checked again before
    // the board would show the panel once more.
    std::function<void()> on_cooldown_end;

    int32_t panelStat() const { return panelStat_; }
    double remainingTime() const;

    // The button handlers: each only raises its flag, and only while the panel is shown.
    void pressOpen();
    void pressClose();
    void pressPanel();
    void pressReward();
    void pressOhitsu();

    rt::MovieClip* open_btn = nullptr;
    rt::TextField* time_text = nullptr;
    rt::MovieClip* close_btn = nullptr;
    rt::MovieClip* reward_btn = nullptr;
    rt::MovieClip* panel = nullptr;
    rt::MovieClip* ohitsuUseWaku = nullptr;
    rt::TextField* ohitsuNumText = nullptr;
    rt::MovieClip* ohitsuUseButton = nullptr;
    rt::MovieClip* yudo_mc = nullptr;
    ShariTimeGauge* time_gauge = nullptr;
    rt::MovieClip* shari_mc = nullptr;
    rt::MovieClip* tap_fukidashi = nullptr;

private:
    void startOpening();
    void startClosing();
    void refreshGauge();
    std::string countdownText() const;

    Services s_;
    int32_t stat_ = 0;
    int32_t panelStat_ = PANEL_CLOSED;
    bool openFlg_ = false, closeFlg_ = false, panelFlg_ = false, rewardFlg_ = false, ohitsuFlg_ = false;
    double lastRefresh_ = 0;
    int32_t bobDir_ = 0;
    double bobOffset_ = 0;
    double ohitsuHomeY_ = 0;
    bool registered_ = false;
};
