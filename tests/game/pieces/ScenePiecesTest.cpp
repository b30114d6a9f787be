/*
 * Asks the ScenePieces library for each listed class by name and checks the type of the object
 * that comes back, then checks the error raised for a spot the layout lacks.
 */
#include "game/ScenePieces.h"
#include "platform/MovieClip.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// Every class a layout of the main screen may place, built from its own symbol by name.
TEST(ScenePieces, EveryClassIsBuiltFromItsSymbolByName)
{
    rt::SymbolLibrary& lib = ScenePieces::get();
    for (const char* name :
         {"MoneyBoard", "ProduceBoard", "RankBoard", "NetaShopBtn", "TicketBtn", "MoneyEffLayer", "NetaEffLayer",
          "ComboEffectMC", "TicketEffect", "WasabiBurstEffect", "GachaMachine", "FeverIcon", "FeverRewardBtn",
          "FeverScoreBoard", "FeverTimeGauge", "FeverHaikei", "GameHaikei", "KiwamiButton", "AchievementBtn",
          "AchievementNotice"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<rt::DisplayObject> made;
        ASSERT_NO_THROW(made = lib.instantiate(name));
        ASSERT_NE(made, nullptr);
        // The text typeid gives is implementation-defined and often mangled, so the class name is
        // searched for inside it instead of compared; a plain base object made in its place would
        // not contain it.
        EXPECT_NE(std::string(typeid(*made).name()).find(name), std::string::npos);
    }
}

TEST(ScenePieces, AMissingSpotIsALoadErrorThatNamesIt)
{
    rt::MovieClip layout;
    layout.name = "layer";
    try {
        // The layout has no children, so the spot cannot be found and the next line is reached
        // only if no error was thrown.
        ScenePieces::takeSpot(layout, "income_eff_dummy");
        FAIL() << "no error";
    } catch (const rt::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("income_eff_dummy"), std::string::npos);
    }
}

} // namespace
