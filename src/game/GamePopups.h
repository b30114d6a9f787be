#pragma once
// Every popup class the main game scene registers.
#include "ads/VideoRewardFailPop.h"
#include "popups/AchievementPop.h"
#include "popups/DispenserPops.h"
#include "popups/EndingPop.h"
#include "popups/FeverResultPop.h"
#include "popups/FeverRewardPop.h"
#include "popups/GachaPop.h"
#include "popups/HelpPop.h"
#include "popups/HouchiGetMoneyPop.h"
#include "popups/IntroPops.h"
#include "popups/KiwamiStartPop.h"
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
