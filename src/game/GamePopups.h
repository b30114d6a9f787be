#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/StandInPop.h"
#include "popups/DispenserPops.h"
#include "popups/HelpPop.h"
#include "popups/HouchiGetMoneyPop.h"
#include "popups/LineAtPop.h"
#include "popups/LoginSortPop.h"
#include "popups/NetaShopPop.h"
#include "popups/RankupPop.h"
#include "popups/ReviewPops.h"
#include "popups/SettingPop.h"
#include "popups/SushiReleasePop.h"
#include "popups/TairyousaiPops.h"
#include "popups/TanniPops.h"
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

NL_STAND_IN_POP(FeverRewardPop)
NL_STAND_IN_POP(AchievementPop)
NL_STAND_IN_POP(FeverResultPop)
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
