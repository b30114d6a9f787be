/*
 * Checks the rank-up announcement frame by frame on the virtual clock: when each part appears,
 * which reward panel is chosen, and how the advert, the sounds and the close button behave when
 * another popup comes in front. Each test reserves the popup with a rank, runs the clip to a frame
 * just before an event, then steps once to pin the event to its exact frame. Advert calls, sounds
 * and closing hooks share one trail, which is how order across them is tested.
 */
#include "PopupFixture.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "game/hud/RankBoard.h"
#include "popups/RankupPop.h"
#include "popups/ReviewPops.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Rankup : PopupFixture {
    RankupPop* pop = nullptr;
    ReviewThanksPop* front = nullptr;

    void SetUp() override
    {
        // The base set-up enters an empty scene first; entering again builds a new one with these
        // two popups. The pointers are set during that build, so they are valid only after enter
        // returns.
        PopupFixture::SetUp();
        enter([this](PopTestScene& s) {
            front = s.popupManager->regist<ReviewThanksPop>(0);
            pop = s.popupManager->regist<RankupPop>(1);
        });
    }
    rt::MovieClip& in() { return pop->part<rt::MovieClip>("_in"); }
    rt::DisplayObject& at(const std::string& path) { return *pop->findPart(path); }
    bool shown(const std::string& path) { return at(path).visible; }
    std::string text(const std::string& path) { return pop->part<rt::TextField>(path).text(); }
    void announce(int rank)
    {
        // The rank has to be set before the opening, which fills the digits, texts and board from
        // it. A failed assertion leaves only this helper, not the calling test.
        pop->rankNo = rank;
        popups().openYoyaku<RankupPop>();
        frame();
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENING);
    }
    // Runs frames until the announcement clip shows `n` (at most 200).
    void runTo(int n)
    {
        // The clip only moves forward here: if it is already past n, no frame runs and the check
        // below fails.
        for (int i = 0; i < 200 && in().currentFrame() < n; ++i)
            frame();
        ASSERT_EQ(in().currentFrame(), n);
    }
    RankBoard& board() { return pop->part<RankBoard>("_in.rank_board_outer.rank_board"); }
    // The rank the popup's board shows, from its digit pictures (frame n + 1 shows n).
    int boardRank()
    {
        RankBoard& b = board();
        int ones = b.digit1->currentFrame() - 1;
        // With frames 4 and 2 this gives (2 - 1) * 10 + 3 = 13. A hidden tens digit is left out,
        // whatever frame it stands on.
        return b.digit2->visible ? (b.digit2->currentFrame() - 1) * 10 + ones : ones;
    }
    void openFront()
    {
        // Twelve steps are enough for the opening to finish, so the other popup is fully in front
        // afterwards.
        popups().openPopUp<ReviewThanksPop>();
        frame(12);
    }
    void closeFront()
    {
        tapAndStep(*front->findPart("close_btn"));
        frame(8);
        ASSERT_EQ(front->stat, PopUp::STAT_CLOSED);
    }
};
} // namespace

TEST_F(Rankup, TheAnnouncementRunsItsFramesFromTheOpening)
{
    announce(12);
    EXPECT_EQ(in().currentFrame(), 2) << "started on frame 2 at the opening";
    EXPECT_EQ(sounds.count(SOUND_ID::EFFECT_WAVE), 1);
    EXPECT_TRUE(in().visible);
    EXPECT_FALSE(shown("close_btn"));

    // The checks come in pairs: still hidden on frame 57, shown on 58. Testing only the later
    // frame would let a part that appears too early pass.
    runTo(57);
    EXPECT_FALSE(shown("_in.midasi"));
    frame();
    EXPECT_TRUE(shown("_in.midasi"));
    runTo(81);
    EXPECT_FALSE(shown("_in.hikari"));
    EXPECT_FALSE(shown("_in.mawaru"));
    frame();
    EXPECT_TRUE(shown("_in.hikari"));
    EXPECT_TRUE(shown("_in.mawaru"));
    runTo(122);
    EXPECT_FALSE(shown("_in.waku"));
    frame();
    EXPECT_TRUE(shown("_in.waku"));
    EXPECT_FALSE(shown("_in.waku.sushirankNo_mc"));
    EXPECT_FALSE(shown("_in.waku.shariNum_mc"));
    EXPECT_FALSE(shown("_in.waku.shariSupply_mc"));

    runTo(127);
    EXPECT_EQ(ads.count("show"), 0);
    frame();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show:ad_dummy@320,808,500"}) << "the MRec on its placeholder";
    runTo(135);
    EXPECT_FALSE(shown("_in.waku.sushirankNo_mc"));
    // Counted from here because earlier sounds in the clip may share the same id. The number
    // appears on frame 136 without a sound; the sound follows on 137.
    int puts = sounds.count(SOUND_ID::SYSTEM_PUT);
    frame();
    EXPECT_TRUE(shown("_in.waku.sushirankNo_mc"));
    EXPECT_TRUE(shown("_in.waku.shariSupply_mc")) << "rank 12 brings a larger dispenser";
    EXPECT_EQ(pop->part<rt::MovieClip>("_in.waku.shariSupply_mc").currentFrame(), 2);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_PUT), puts);
    frame();
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_PUT), puts + 1) << "frame 137";

    runTo(150);
    frame(3);
    EXPECT_EQ(in().currentFrame(), 150) << "the clip stops on its last frame";
    // The capacity panel steps in at its frames 11, 21, 30 and 39, each with a put sound.
    auto& panel = pop->part<rt::MovieClip>("_in.waku.shariSupply_mc");
    // The panel starts at its frame 2 on clip frame 136, so it reaches 11 on clip frame 145,
    // before this loop. At clip frame 150 it is on 16, and three steps later on 19, so only 21, 30
    // and 39 are caught here. The total still counts all four, plus the one from frame 137.
    std::vector<int> putFrames;
    for (int i = 0; i < 40; ++i) {
        int before = sounds.count(SOUND_ID::SYSTEM_PUT);
        frame();
        if (sounds.count(SOUND_ID::SYSTEM_PUT) > before)
            putFrames.push_back(panel.currentFrame());
    }
    EXPECT_EQ(putFrames, (std::vector<int>{21, 30, 39}));
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_PUT), puts + 1 + 4);
    EXPECT_TRUE(shown("_in.waku.shariSupply_mc.stockNum2_text"));
}

TEST_F(Rankup, TheCloseButtonShowsFortyEightStepsAfterTheLastFrame)
{
    announce(5);
    runTo(150);
    // Frame 150 is the clip's last, so the delay is counted in popup steps from there: hidden
    // after 47, shown on the 48th.
    frame(47);
    EXPECT_FALSE(shown("close_btn"));
    frame();
    EXPECT_TRUE(shown("close_btn"));
}

TEST_F(Rankup, TheRankDigitsShowOnesAndTens)
{
    struct Case {
        int rank;
        int ones;
        int tens; // 0: not shown
    } cases[] = {{2, 2, 0}, {9, 9, 0}, {10, 0, 1}, {47, 7, 4}, {99, 9, 9}};
    for (auto c : cases) {
        SCOPED_TRACE(c.rank);
        // One step is enough: the digits are filled at the opening, long before the clip shows
        // their parent. Rank 47 puts the ones digit on frame 8 with text 7, and the tens digit
        // shows 4.
        announce(c.rank);
        auto& d1 = pop->part<rt::MovieClip>("_in.waku.sushirankNo_mc.digit1_mc");
        auto& d2 = pop->part<rt::MovieClip>("_in.waku.sushirankNo_mc.digit2_mc");
        auto digit = [](rt::MovieClip& d) { return rt::child<rt::TextField>(d, "d").text(); };
        EXPECT_TRUE(d1.visible);
        EXPECT_EQ(d1.currentFrame(), c.ones + 1);
        EXPECT_EQ(digit(d1), std::to_string(c.ones));
        EXPECT_EQ(d2.visible, c.tens > 0);
        if (c.tens > 0) {
            EXPECT_EQ(digit(d2), std::to_string(c.tens));
        }
        // The popup has to finish closing before the next case, which expects a fresh opening.
        pop->_close();
        frame(10);
    }
}

TEST_F(Rankup, MoreCellsWinOverMoreCapacity)
{
    // The shipped rank table: rank 2 raises both, rank 11 both, rank 12 the capacity only.
    struct Case {
        int rank;
        int type;
        const char* panel;
        const char* before;
        const char* after;
    } cases[] = {{2, RankupPop::REWARD_TYPE_SHARIPOSITION, "shariNum_mc", "4", "5"},
                 {11, RankupPop::REWARD_TYPE_SHARIPOSITION, "shariNum_mc", "7", "8"},
                 {12, RankupPop::REWARD_TYPE_SHARISUPPLY, "shariSupply_mc", "52", "55"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.rank);
        announce(c.rank);
        EXPECT_EQ(pop->rewardType(), c.type);
        std::string panel = std::string("_in.waku.") + c.panel;
        EXPECT_EQ(text(panel + ".stockNum1_text"), c.before);
        EXPECT_EQ(text(panel + ".stockNum2_text"), c.after);
        runTo(137);
        // On two booleans, unequal means exactly one is true, so showing both panels or neither
        // fails.
        EXPECT_TRUE(shown("_in.waku.shariNum_mc") != shown("_in.waku.shariSupply_mc")) << "one panel only";
        EXPECT_TRUE(shown(panel));
        pop->_close();
        frame(10);
    }
}

TEST_F(Rankup, ItsRankBoardShowsThePreviousRankFull)
{
    announce(12);
    // The board still shows the rank being left, 11 for an announcement of 12, with its gauge at
    // the maximum.
    EXPECT_EQ(boardRank(), 11);
    EXPECT_DOUBLE_EQ(board().exp_gauge->point(), board().exp_gauge->pointMax());
    EXPECT_TRUE(board().isExpandLooping());
    runTo(150);
    frame(48);
    tapAndStep(*pop->findPart("close_btn"));
    frame(8);
    EXPECT_FALSE(board().isExpandLooping()) << "the pulse ends with the showing";
}

TEST_F(Rankup, ThePageMRecGoesDownBehindAnotherPopupAndComesBackOnItsOwnPlace)
{
    announce(12);
    runTo(140);
    ASSERT_EQ(ads.count("show"), 1);
    openFront();
    EXPECT_EQ(ads.calls.back(), "close");
    // The clip keeps running behind the other popup, while the close button's delay does not;
    // hence it is still hidden after 80 more frames.
    runTo(150);
    frame(80);
    EXPECT_FALSE(shown("close_btn")) << "the delay stands still behind the other popup";
    ads.calls.clear();
    closeFront();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show:ad_dummy@320,808,500"});
    // Stepped again from the other's first closing step on: 8 steps so far, 48 make the delay.
    frame(40);
    EXPECT_FALSE(shown("close_btn"));
    frame();
    EXPECT_TRUE(shown("close_btn"));
}

TEST_F(Rankup, ThePageMRecWaitsForItsOwnPlaceAndForTheFront)
{
    announce(12);
    runTo(100);
    openFront();
    frame();
    ads.calls.clear();
    // This carries the clip past its placing frame, 128, while covered. The request is not lost:
    // closing the front popup brings the advert up.
    runTo(130);
    EXPECT_EQ(ads.count("show"), 0) << "placed at frame 128, but another popup is in front";
    closeFront();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show:ad_dummy@320,808,500"});

    // In the next showing nothing comes back before the clip has placed it again.
    tapAndStep(*pop->findPart("close_btn")); // hidden: nothing happens
    runTo(150);
    frame(48);
    tapAndStep(*pop->findPart("close_btn"));
    ASSERT_EQ(pop->stat, PopUp::STAT_CLOSING);
    frame(8);
    ads.calls.clear();
    announce(13);
    // Opening and closing the other popup takes about 22 frames, which leaves the clip near frame
    // 24, well short of 128. An advert shown now could only come from a place remembered from the
    // last showing.
    openFront();
    closeFront();
    EXPECT_EQ(ads.count("show"), 0) << "no MRec at the place of the last showing";
    runTo(128);
    EXPECT_EQ(ads.count("show"), 1);
}

TEST_F(Rankup, ClosingRunsTheHookThenBringsTheBannerThenTakesTheMRecDown)
{
    traceClosing<RankupPop>("hook");
    announce(3);
    runTo(150);
    frame(48);
    // Drops the entries of the announcement itself, so the comparison covers only the two frames
    // of the press.
    trail.clear();
    tapAndStep(*pop->findPart("close_btn"));
    EXPECT_EQ(trail, (std::vector<std::string>{"hook", "footer", "close", "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON)}));
}

TEST_F(Rankup, ASecondRankReservedMeanwhileOpensAsTheFirstStartsClosing)
{
    announce(12);
    runTo(150);
    frame(48);
    // The same popup object serves both ranks, so the field is overwritten while rank 12 is still
    // on show. The board reading 13 at the end proves that the second opening used the new value.
    pop->rankNo = 14;
    popups().openYoyaku<RankupPop>();
    frame(3);
    EXPECT_EQ(in().currentFrame(), 150) << "waits while the first is in front";
    tapAndStep(*pop->findPart("close_btn"));
    ASSERT_EQ(pop->stat, PopUp::STAT_CLOSING);
    frame();
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENING) << "opened again at once, during the fade";
    EXPECT_LT(pop->alpha, 0.1);
    EXPECT_EQ(in().currentFrame(), 2);
    EXPECT_EQ(pop->rewardType(), RankupPop::REWARD_TYPE_SHARIPOSITION) << "rank 14 brings more cells";
    EXPECT_EQ(boardRank(), 13);
}
