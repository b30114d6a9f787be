#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/StandInPop.h"
#include "popups/RankupPop.h"
#include "popups/ReviewPops.h"
#include "popups/SettingPop.h"
#include "popups/SushiReleasePop.h"
#include "popups/TanniPops.h"
#include "sound/SOUND_ID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}
class Main;

// Every popup class the main game scene registers. A popup whose own class has not been built
// yet is a stand-in (StandInPop) carrying the fields and event names the scene uses; building
// the real class means replacing its two lines here by an include of it.

#define NL_STAND_IN_POP(Name)                                                                      \
    struct Name##Traits {                                                                          \
        static constexpr const char* NAME = #Name;                                                 \
    };                                                                                             \
    using Name = StandInPop<Name##Traits>;

NL_STAND_IN_POP(NetaShopPop)
NL_STAND_IN_POP(FeverRewardPop)
NL_STAND_IN_POP(ShariRewardPop)
NL_STAND_IN_POP(AchievementPop)
NL_STAND_IN_POP(HelpPop)
NL_STAND_IN_POP(LineAtPop)
NL_STAND_IN_POP(OhitsuUsePop)
NL_STAND_IN_POP(TairyousaiCautionPop)
NL_STAND_IN_POP(KiwamiStartPop)

#undef NL_STAND_IN_POP

// The notices shown once: closing one sets its saved flag.
#define NL_STAND_IN_ONCE_POP(Name)                                                                 \
    struct Name##Traits {                                                                          \
        static constexpr const char* NAME = #Name;                                                 \
        void onClose(Main* main);                                                                  \
    };                                                                                             \
    using Name = StandInPop<Name##Traits>;

NL_STAND_IN_ONCE_POP(GachaInitPop)
NL_STAND_IN_ONCE_POP(FeverInitPop)
NL_STAND_IN_ONCE_POP(EndingPop)

#undef NL_STAND_IN_ONCE_POP

// The lane-sort offer: OK sorts the lane; either answer records the time it was answered.
struct LoginSortPopTraits {
    static constexpr const char* NAME = "LoginSortPop";
    void onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok);
};
using LoginSortPop = StandInPop<LoginSortPopTraits>;

// The ticket list: its OK uses the first ticket it can (the fill ticket only while the lane has a
// free slot) and reports that ticket's event; with none it only closes.
struct TicketPopTraits {
    static constexpr const char* NAME = "TicketPop";
    static inline const std::string EVENT_SHARI_TICKET = "EVENT_SHARI_TICKET";
    static inline const std::string EVENT_RAREPLATE_TICKET = "EVENT_RAREPLATE_TICKET";
    static inline const std::string EVENT_FILL_TICKET = "EVENT_FILL_TICKET";
    std::int32_t ticketType = -1;
    void onOpen(Main* main);
    std::string detail() const;
    std::string okEvent() const;
};
using TicketPop = StandInPop<TicketPopTraits>;

// The gacha menu: its OK grants the free run when its wait is over, else asks for a plate gacha
// when the points pay for one; with neither it only closes.
struct GachaPopTraits {
    static constexpr const char* NAME = "GachaPop";
    static inline const std::string EVENT_REN_BTN = "EVENT_REN_BTN";
    static inline const std::string EVENT_PLATE_BTN = "EVENT_PLATE_BTN";
    std::string choice;
    void onOpen(Main* main);
    std::string detail() const { return choice; }
    void onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok);
    std::string okEvent() const;
};
using GachaPop = StandInPop<GachaPopTraits>;

// The fever result: what the scene hands it when the fever ends; the scene pays `score` as the
// popup starts closing.
struct FeverResultPopTraits {
    static constexpr const char* NAME = "FeverResultPop";
    double score = 0;
    std::int32_t rotateCnt = 0;
    std::int32_t topSpeed = 0;
    bool topSpeedOver = false;
    std::shared_ptr<rt::BitmapData> captureBd;
    std::string detail() const;
};
using FeverResultPop = StandInPop<FeverResultPopTraits>;

// The festival offer, for the topping the scene hands it.
struct TairyousaiRewardPopTraits {
    static constexpr const char* NAME = "TairyousaiRewardPop";
    std::int32_t sushiNo = 0;
    std::string detail() const;
};
using TairyousaiRewardPop = StandInPop<TairyousaiRewardPopTraits>;

// The idle earnings: computed at opening (the rare-plate share included, and remembered while
// rare plates are on the lane), paid by the scene as the popup starts closing.
struct HouchiGetMoneyPopTraits {
    static constexpr const char* NAME = "HouchiGetMoneyPop";
    double money = 0;
    double rarePlateMoney = 0;
    double openTime = 0;
    std::string detail() const;
    void onOpen(Main* main);
    // The time the popup stays open is not time away.
    void _chudan(Main* main, std::int32_t stat);
    void _active(Main* main, std::int32_t stat);
};
using HouchiGetMoneyPop = StandInPop<HouchiGetMoneyPopTraits>;
