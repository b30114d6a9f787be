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
        });
    }
    std::vector<std::string> heard;
    void listenTo(PopUp& p)
    {
        for (const char* type : {"EVENT_OK", "EVENT_CANCEL"})
            p.addEventListener(type, [this, type](rt::Event&) { heard.push_back(type); }, scene());
    }
};

TEST_F(StandInPopTest, ItOpensShowingItsNameAndATapOnOkClosesItWithOk)
{
    st().rarePlateMoneyKioku(1234);
    auto* pop = popups().openPopUp<HouchiGetMoneyPop>();
    ASSERT_NE(pop, nullptr);
    listenTo(*pop);
    EXPECT_EQ(pop->name_text->text(), "HouchiGetMoneyPop");
    // Nothing earned on an empty lane but the remembered rare-plate share.
    EXPECT_EQ(pop->detail_text->text(), "1.234A");
    // Taps while it opens are not taken.
    tap(centreOf(*pop->ok_btn));
    EXPECT_TRUE(heard.empty());
    waitOpen<HouchiGetMoneyPop>();
    uint64_t button = seSeq(SOUND_ID::SYSTEM_BUTTON);
    answer(*pop);
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_OK"});
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BUTTON), button);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
    EXPECT_FALSE(pop->visible);
}

TEST_F(StandInPopTest, ATapAnywhereElseClosesItWithCancelAndTheGateOpensAgain)
{
    auto* pop = popups().openPopUp<AchievementPop>();
    listenTo(*pop);
    EXPECT_FALSE(scene().canMouseEvent());
    waitOpen<AchievementPop>();
    answer(*pop, false);
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_CANCEL"});
    EXPECT_TRUE(scene().canMouseEvent());
}

TEST_F(StandInPopTest, AListenerThatClosesThePopupItselfIsNotFollowedByASecondClose)
{
    auto* pop = popups().openPopUp<OhitsuUsePop>();
    st().ohitsuNum(2);
    waitOpen<OhitsuUsePop>();
    // The scene's own answer to OK spends a rice tub and closes the popup.
    answer(*pop);
    EXPECT_EQ(st().ohitsuNum(), 1);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
}

} // namespace
