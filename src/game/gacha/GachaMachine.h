#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Bitmap;
class TextField;
}
class MCFactory;
class StatesManager;

// The capsule gacha machine. A draw takes its cost, picks and saves the prize at once, then plays
// the handle and the capsule; only when the capsule has opened and gone does the machine tell the
// scene which kind of prize came out. It always shows the kind of draw that applies: premium
// draws, free consecutive draws, or normal draws paid with gacha points.
class GachaMachine : public rt::MovieClip {
public:
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_REN = 1;
    static constexpr int32_t MODE_PREMIUM = 2;
    static constexpr int32_t STAT_STANDBY = 0;
    static constexpr int32_t STAT_GACHA = 1;
    static constexpr int32_t TIME_GAUGE_WIDTH = 105;
    // The capsule's frames that reach the machine.
    static constexpr int32_t CAPSULE_FRAME_OPEN = 39;
    static constexpr int32_t CAPSULE_FRAME_END = 68;
    static constexpr int32_t CAPSULE_LOOKS = 4;
    static inline const std::string EVENT_EXTRACTED_SUSHI = "EVENT_EXTRACTED_SUSHI";
    static inline const std::string EVENT_EXTRACTED_WASABI = "EVENT_EXTRACTED_WASABI";
    static inline const std::string EVENT_EXTRACTED_TICKET = "EVENT_EXTRACTED_TICKET";

    // The services are those of the application unless given (tests).
    explicit GachaMachine(StatesManager* stm = nullptr);

    template <class Scene>
    void _init(Scene& gameScene, MCFactory* mcFactory = nullptr)
    {
        (void)gameScene;
        (void)mcFactory;
        updateMode();
    }
    void updateMode();
    // Starts a draw in the current mode and returns the prize type; the caller has made sure
    // that the mode's draws are available and the plate stock is free.
    int32_t gacha();
    // The wait gauge, once a second.
    void play_loop();
    bool isStandby() const { return stat_ == STAT_STANDBY; }
    int32_t lastSushiNo() const { return lastSushiNo_; }
    int32_t lastTicketNo() const { return lastTicketNo_; }
    int32_t lastPrizeType() const { return lastType_; }
    int32_t mode() const { return mode_; }

    void call_extract_capsule();
    void call_open_capsule();
    void call_end_gachaMC();

    // The weights a draw of the mode uses, by prize type.
    static std::vector<double> weightsOf(int32_t mode);

    rt::MovieClip* machine_normal = nullptr;
    rt::MovieClip* machine_premium = nullptr;
    rt::MovieClip* capsule_mc = nullptr;
    rt::MovieClip* capsule = nullptr;
    rt::MovieClip* hikari = nullptr;
    rt::Sprite* item_container = nullptr;
    rt::MovieClip* countdown = nullptr;
    rt::MovieClip* normal_fukidashi = nullptr;
    rt::DisplayObject* tap_area = nullptr;
    rt::DisplayObjectContainer* time_gauge = nullptr;
    rt::DisplayObject* time_gauge_in = nullptr;
    rt::DisplayObject* junbi_mc = nullptr;
    rt::MovieClip* tap_mc = nullptr;
    rt::Bitmap* item = nullptr;

private:
    void showCountdown(int32_t n);
    double now() const;

    StatesManager* stm_ = nullptr;
    rt::TextField* countdownText_ = nullptr;
    rt::TextField* fukidashiText_ = nullptr;
    rt::MovieClip* body_ = nullptr;
    int32_t mode_ = MODE_NORMAL;
    int32_t stat_ = STAT_STANDBY;
    int32_t lastType_ = -1;
    int32_t lastSushiNo_ = -1;
    int32_t lastTicketNo_ = -1;
    bool prevGachaRenWaitFlg_ = false;
    // Monotonic milliseconds of the last once-a-second step; none yet.
    std::optional<int64_t> prevTimer_;
};
