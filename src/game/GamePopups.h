#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/StandInPop.h"
#include "popups/AchievementPop.h"
#include "popups/EndingPop.h"
#include "popups/FeverResultPop.h"
#include "popups/FeverRewardPop.h"
#include "popups/GachaPop.h"
#include "popups/IntroPops.h"
#include "popups/RankupPop.h"
#include "popups/ReviewPops.h"
#include "popups/SettingPop.h"
#include "popups/SushiReleasePop.h"
#include "popups/TanniPops.h"
#include "popups/TicketPop.h"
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
NL_STAND_IN_POP(ShariRewardPop)
NL_STAND_IN_POP(HelpPop)
NL_STAND_IN_POP(LineAtPop)
NL_STAND_IN_POP(OhitsuUsePop)
NL_STAND_IN_POP(TairyousaiRewardPop)
NL_STAND_IN_POP(TairyousaiCautionPop)
NL_STAND_IN_POP(KiwamiStartPop)

#undef NL_STAND_IN_POP

// The lane-sort offer: OK sorts the lane; either answer records the time it was answered.
struct LoginSortPopTraits {
    static constexpr const char* NAME = "LoginSortPop";
    void onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok);
};
using LoginSortPop = StandInPop<LoginSortPopTraits>;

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
