#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/StandInPop.h"
#include "sound/SOUND_ID.h"

#include <array>
#include <cstdint>
#include <string>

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
NL_STAND_IN_POP(FeverResultPop)
NL_STAND_IN_POP(LineAtPop)
NL_STAND_IN_POP(Review2Pop)
NL_STAND_IN_POP(ReviewThanksPop)
NL_STAND_IN_POP(OhitsuUsePop)
NL_STAND_IN_POP(TairyousaiRewardPop)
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
NL_STAND_IN_ONCE_POP(TanniInitPop)
NL_STAND_IN_ONCE_POP(EndingPop)

#undef NL_STAND_IN_ONCE_POP

// The lane-sort offer: OK sorts the lane; either answer records the time it was answered.
struct LoginSortPopTraits {
    static constexpr const char* NAME = "LoginSortPop";
    void onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok);
};
using LoginSortPop = StandInPop<LoginSortPopTraits>;

struct TicketPopTraits {
    static constexpr const char* NAME = "TicketPop";
    static inline const std::string EVENT_SHARI_TICKET = "EVENT_SHARI_TICKET";
    static inline const std::string EVENT_RAREPLATE_TICKET = "EVENT_RAREPLATE_TICKET";
    static inline const std::string EVENT_FILL_TICKET = "EVENT_FILL_TICKET";
};
using TicketPop = StandInPop<TicketPopTraits>;

struct GachaPopTraits {
    static constexpr const char* NAME = "GachaPop";
    static inline const std::string EVENT_REN_BTN = "EVENT_REN_BTN";
    static inline const std::string EVENT_PLATE_BTN = "EVENT_PLATE_BTN";
};
using GachaPop = StandInPop<GachaPopTraits>;

struct SettingPopTraits {
    static constexpr const char* NAME = "SettingPop";
    // The music of the settings, by States::settingBgmNo.
    static constexpr std::array<std::int32_t, 7> BGM_IDs = {SOUND_ID::BGM_MAIN, SOUND_ID::BGM_TITLE, SOUND_ID::BGM_FEVER,
                                                            SOUND_ID::BGM_END,  SOUND_ID::BGM_KIWAMI, SOUND_ID::BGM_END2,
                                                            SOUND_ID::BGM_TAIRYO};
};
using SettingPop = StandInPop<SettingPopTraits>;

struct TanniPopTraits {
    static constexpr const char* NAME = "TanniPop";
    // The money unit the notice is for; closing marks it shown.
    std::int32_t no = -1;
    std::string detail() const;
    void onClose(Main* main);
};
using TanniPop = StandInPop<TanniPopTraits>;

struct RankupPopTraits {
    static constexpr const char* NAME = "RankupPop";
    std::int32_t rankNo = 0;
    std::string detail() const { return "rank " + std::to_string(rankNo); }
};
using RankupPop = StandInPop<RankupPopTraits>;

struct SushiReleasePopTraits {
    static constexpr const char* NAME = "SushiReleasePop";
    std::int32_t sushiNo = 0;
    std::string detail() const { return "sushi " + std::to_string(sushiNo); }
};
using SushiReleasePop = StandInPop<SushiReleasePopTraits>;

struct ReviewPopTraits {
    static constexpr const char* NAME = "ReviewPop";
    static inline const std::string EVENT_GOOD = "EVENT_GOOD";
    static inline const std::string EVENT_NOTBAD = "EVENT_NOTBAD";
    static inline const std::string EVENT_BAD = "EVENT_BAD";
};
using ReviewPop = StandInPop<ReviewPopTraits>;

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
