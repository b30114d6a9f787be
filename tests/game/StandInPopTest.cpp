/*
 * Opens KiwamiStartPop by hand and checks how a tap on OK or elsewhere ends it. SetUp enters a
 * game where the popup is registered, and listenTo records the closing events in the order they
 * arrive.
 */
#include "GameSceneFixture.h"

#include "platform/TextField.h"
#include "sound/SOUND_ID.h"

using namespace gametest;

namespace {

class StandInPopTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        enterGame([](States& st) {
            st.tutoCount(GameScene::TUTO_COMPLETE);
            st.reviewedFlg(1);
            // The last stand-in, the final-mode offer, is registered from sushi 95.
            st.newestSushiNo(Pro::MERGE_LV_MAX_NORMAL - 1);
            // No time has passed since the last sort, so the lane sort popup stays away.
            st.lastLoginSortTime(Main::gameTime());
        });
    }
    std::vector<std::string> heard;
    void listenTo(PopUp& p)
    {
        // type is captured by value because the loop variable is gone when the event arrives.
        for (const char* type : {"EVENT_OK", "EVENT_CANCEL"})
            p.addEventListener(type, [this, type](rt::Event&) { heard.push_back(type); }, scene());
    }
};

TEST_F(StandInPopTest, ItOpensShowingItsNameAndATapOnOkClosesItWithOk)
{
    auto* pop = popups().openPopUp<KiwamiStartPop>();
    ASSERT_NE(pop, nullptr);
    listenTo(*pop);
    EXPECT_EQ(pop->name_text->text(), "KiwamiStartPop");
    // Taps while it opens are not taken.
    tap(centreOf(*pop->ok_btn));
    EXPECT_TRUE(heard.empty());
    waitOpen<KiwamiStartPop>();
    // Taken before the tap, since a changed number is the sign that the sound was played.
    uint64_t button = seSeq(SOUND_ID::SYSTEM_BUTTON);
    answer(*pop);
    // Comparing the whole list also proves that OK came once and no cancel followed.
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_OK"});
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BUTTON), button);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
    EXPECT_FALSE(pop->visible);
}

TEST_F(StandInPopTest, ATapAnywhereElseClosesItWithCancelAndTheGateOpensAgain)
{
    auto* pop = popups().openPopUp<KiwamiStartPop>();
    listenTo(*pop);
    EXPECT_FALSE(scene().canMouseEvent());
    waitOpen<KiwamiStartPop>();
    answer(*pop, false);
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_CANCEL"});
    EXPECT_TRUE(scene().canMouseEvent());
}

} // namespace
