#pragma once
#include "ads/VideoRewardFailPop.h"
#include "game/StandInPop.h"
#include "popups/AchievementPop.h"
#include "popups/DispenserPops.h"
#include "popups/EndingPop.h"
#include "popups/FeverResultPop.h"
#include "popups/FeverRewardPop.h"
#include "popups/GachaPop.h"
#include "popups/HelpPop.h"
#include "popups/HouchiGetMoneyPop.h"
#include "popups/IntroPops.h"
#include "popups/LineAtPop.h"
#include "popups/LoginSortPop.h"
#include "popups/NetaShopPop.h"
#include "popups/RankupPop.h"
#include "popups/ReviewPops.h"
#include "popups/SettingPop.h"
#include "popups/SushiReleasePop.h"
#include "popups/TairyousaiPops.h"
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

NL_STAND_IN_POP(KiwamiStartPop)

#undef NL_STAND_IN_POP
