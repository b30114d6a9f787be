#include "GameSceneFixture.h"

#include "platform/TextField.h"
#include "sound/SOUND_ID.h"

using namespace gametest;

namespace {

// A popup whose own class is still to come.
struct LaterPopTraits {
    static constexpr const char* NAME = "LaterPop";
};
using LaterPop = StandInPop<LaterPopTraits>;

class StandInPopTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        enterGame([](States& st) {
            st.tutoCount(GameScene::TUTO_COMPLETE);
            st.reviewedFlg(1);
            st.lastLoginSortTime(Main::gameTime());
        });
        // Shown over the scene and stepped once a frame, as its manager would.
        pop = &scene().addChild(std::make_unique<LaterPop>(main, &scene()));
        pop->_init();
        stepper = stage->addFrameHandler([this] { pop->play_loop(); }, *pop);
    }
    void waitOpened()
    {
        runUntil([this] { return pop->stat == PopUp::STAT_OPENED; });
    }
    LaterPop* pop = nullptr;
    rt::ListenerId stepper = 0;
    std::vector<std::string> heard;
    void listenTo(PopUp& p)
    {
        for (const char* type : {"EVENT_OK", "EVENT_CANCEL"})
            p.addEventListener(type, [this, type](rt::Event&) { heard.push_back(type); }, scene());
    }
};

TEST_F(StandInPopTest, ItOpensShowingItsNameAndATapOnOkClosesItWithOk)
{
    pop->_open();
    listenTo(*pop);
    EXPECT_EQ(pop->name_text->text(), "LaterPop");
    // Taps while it opens are not taken.
    tap(centreOf(*pop->ok_btn));
    EXPECT_TRUE(heard.empty());
    waitOpened();
    uint64_t button = seSeq(SOUND_ID::SYSTEM_BUTTON);
    answer(*pop);
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_OK"});
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BUTTON), button);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
    EXPECT_FALSE(pop->visible);
}

TEST_F(StandInPopTest, ATapAnywhereElseClosesItWithCancel)
{
    pop->_open();
    listenTo(*pop);
    waitOpened();
    answer(*pop, false);
    EXPECT_EQ(heard, std::vector<std::string>{"EVENT_CANCEL"});
}

} // namespace
