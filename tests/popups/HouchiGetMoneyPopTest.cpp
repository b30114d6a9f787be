/*
 * Checks the popup that shows what the lane earned while the game was away, offers to double it by
 * video and survives a suspend without losing or repeating money. Each test sets up a lane and a
 * last-seen time, opens the popup and compares its amounts with what the manager computes for the
 * same state. The amount is recorded as the popup starts closing, which stands for the payment.
 * Suspend and return are called directly, and the last-seen time and the money are checked in
 * memory and in the saved data.
 */
#include "PopupFixture.h"

#include "ads/VideoAdResult.h"
#include "ads/VideoRewardFailPop.h"
#include "platform/TextField.h"
#include "popups/HouchiGetMoneyPop.h"
#include "shell/Currency.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
constexpr double MINUTE = 60 * 1000.0;
constexpr double HOUR = 60 * MINUTE;

// The idle earnings of a lane of three sushi, two hours after the game was last seen; the test
// plays the scene's part (suspend, return, paying as the popup closes).
struct Houchi : PopupFixture {
    HouchiGetMoneyPop* pop = nullptr;
    VideoRewardFailPop* failNotice = nullptr;
    double lastSeen = 0;
    std::vector<double> paid;

    void SetUp() override
    {
        PopupFixture::SetUp();
        statetest::fillLane(st(), {20, 21, 22});
        // The earnings are counted from this time, so it is kept to restore the same absence in
        // tests with several cases.
        lastSeen = now() - 2 * HOUR;
        st().lastLaneDeactiveTime(lastSeen);
        enter([this](PopTestScene& s) {
            pop = s.popupManager->regist<HouchiGetMoneyPop>(0);
            failNotice = s.popupManager->regist<VideoRewardFailPop>(0);
            RewardedVideo::setFailNotice<VideoRewardFailPop>();
        });
        // The amount is read inside the hook, at the moment closing begins, so it includes a
        // doubling or a return that changed it.
        popups().registPopUpEvent<HouchiGetMoneyPop>(PopUpEvent::CLOSING, [this] { paid.push_back(pop->money()); });
    }
    double now() { return main->getGameTime(); }
    // Both lists must be set for the same slot: one makes the plate rare, the other gives the time
    // from which its 30 minutes run.
    void rarePlateAt(size_t slot, double putTime)
    {
        (*st().platesAtLane)[slot] = 1;
        (*st().platesRarePutTimeAtLane)[slot] = putTime;
    }
    // Fewer than 12 steps leave the popup in the middle of its opening, which the suspend test
    // makes use of.
    void open(int steps = 12)
    {
        popups().openPopUp<HouchiGetMoneyPop>();
        frame(steps);
    }
    std::string amountText() { return pop->part<rt::TextField>("_in._text").text(); }
    bool shown(const std::string& path) { return pop->findPart(path)->visible; }
    // The name ends in an underscore because the bare word is a C++ keyword. The popup must be
    // open, or the tap is lost and there is no video to answer.
    void double_()
    {
        tapAndStep(*pop->findPart("reward_btn"));
        ads.answer(VideoAdResult::FINISHED);
    }
    // What the earnings of the lane come to when it was last seen at `seen`.
    double earningsSince(double seen)
    {
        // The manager reads the last-seen time from the state, so it is swapped for the
        // calculation and put back; a caller's state is the same afterwards.
        double keep = st().lastLaneDeactiveTime();
        st().lastLaneDeactiveTime(seen);
        double m = manager->getHouchiMoney();
        st().lastLaneDeactiveTime(keep);
        return m;
    }
};
} // namespace

TEST_F(Houchi, ShowsTheEarningsWithTheRarePlateShareOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        bool rarePlate;
        double remembered;
        bool panel;
    } cases[] = {
        {"no rare plate, nothing remembered", false, 0, false},
        {"a rare plate on the lane all along", true, 0, true},
        {"the rare plates ran out, a share remembered", false, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its lane and times again: the one before may have left a rare plate, and
        // closing moves the last-seen time to now.
        statetest::fillLane(st(), {20, 21, 22});
        st().lastLaneDeactiveTime(lastSeen);
        st().rarePlateMoneyKioku(c.remembered);
        if (c.rarePlate)
            rarePlateAt(1, lastSeen);
        // Both are taken before the popup opens, so equality below also shows that the amount is
        // fixed at the opening and does not grow during its 12 steps.
        double plain = manager->getHouchiMoney();
        double share = manager->getHouchiRarePlatesMoney();
        open();
        EXPECT_EQ(shown("_in.rarePlate_mc"), c.panel);
        EXPECT_TRUE(shown("reward_btn"));
        EXPECT_FALSE(shown("_in.double_mark"));
        if (c.rarePlate) {
            EXPECT_GT(share, 0);
            EXPECT_DOUBLE_EQ(pop->rarePlateMoney(), share);
            // A plate still on the lane is already counted in the manager's earnings, so its share
            // is shown but not added again.
            EXPECT_DOUBLE_EQ(pop->money(), plain) << "the share is part of the earnings once";
            EXPECT_DOUBLE_EQ(st().rarePlateMoneyKioku(), share);
        } else {
            EXPECT_DOUBLE_EQ(pop->rarePlateMoney(), c.remembered);
            // Once the plates have run out the earnings no longer contain their share, so a
            // remembered 500 is added on top.
            EXPECT_DOUBLE_EQ(pop->money(), plain + c.remembered);
        }
        EXPECT_EQ(amountText(), Currency::getMoneyStringMarume(pop->money()));
        EXPECT_EQ(pop->part<rt::TextField>("_in.rarePlate_mc._text").text(),
                  Currency::getMoneyStringMarume(pop->rarePlateMoney()));
        tapAndStep(*pop->findPart("close_btn"));
        frame(8);
    }
}

TEST_F(Houchi, TheVideoDoublesOnceAndACancelledOneLeavesTheOfferStanding)
{
    // The rare plate gives a share above zero, so the test can see that the share is doubled along
    // with the total.
    rarePlateAt(0, lastSeen);
    open();
    const double money = pop->money(), share = pop->rarePlateMoney();
    tapAndStep(*pop->findPart("reward_btn"));
    EXPECT_EQ(ads.played, std::vector<std::string>{"DoubleRewardsHouchi"});
    ads.answer(VideoAdResult::CANCELED);
    EXPECT_DOUBLE_EQ(pop->money(), money);
    EXPECT_TRUE(shown("reward_btn"));
    EXPECT_FALSE(failNotice->_isActive());

    double_();
    EXPECT_DOUBLE_EQ(pop->money(), 2 * money);
    EXPECT_DOUBLE_EQ(pop->rarePlateMoney(), 2 * share);
    EXPECT_TRUE(pop->rewarded());
    EXPECT_FALSE(shown("reward_btn"));
    EXPECT_TRUE(shown("_in.double_mark"));
    EXPECT_EQ(amountText(), Currency::getMoneyStringMarume(2 * money));
    tapAndStep(*pop->findPart("close_btn"));
    EXPECT_EQ(paid, std::vector<double>{2 * money});
    // Two taps on the reward button and one on the close button; the answers to the videos make no
    // button sound.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 3);
}

TEST_F(Houchi, NoVideoOrAFailedOneOpensTheNoticeAndGrantsNothing)
{
    open();
    const double money = pop->money();
    // With no video ready the notice opens straight from the tap and nothing is played.
    ads.ready = false;
    tapAndStep(*pop->findPart("reward_btn"));
    EXPECT_TRUE(failNotice->_isActive());
    EXPECT_TRUE(ads.played.empty());
    frame(12);
    tapAndStep(*failNotice->close_btn);
    // Long enough for the notice to close and for the popup behind it to take taps again.
    frame(20);
    ads.ready = true;
    tapAndStep(*pop->findPart("reward_btn"));
    ads.answer(VideoAdResult::FAILED);
    EXPECT_TRUE(failNotice->_isActive());
    EXPECT_DOUBLE_EQ(pop->money(), money);
    EXPECT_TRUE(shown("reward_btn"));
}

// The viewing time is never time away, and the time away is paid exactly once, whatever the
// popup was doing when the game was suspended.
TEST_F(Houchi, ASuspendInEveryStateNeitherLosesNorPaysTwiceTheTimeAway)
{
    struct Case {
        const char* name;
        int openingSteps;
        bool doubled;
    } cases[] = {{"opening", 3, false}, {"opened", 12, false}, {"after the doubling", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closing at the end of each case moves this time to now, so it is set back. The clock
        // is not, so the absence is longer in later cases and the expected amount is worked out
        // anew.
        st().lastLaneDeactiveTime(lastSeen);
        paid.clear();
        const double expected = earningsSince(lastSeen);
        open(c.openingSteps);
        const double openedAt = pop->openTime();
        const double atOpening = pop->money();
        EXPECT_DOUBLE_EQ(atOpening, expected);
        if (c.doubled)
            double_();
        if (c.openingSteps >= 12) {
            clock.advance(2 * MINUTE); // looking at it
            frame();
        }
        ASSERT_EQ(pop->stat, c.openingSteps >= 12 ? PopUp::STAT_OPENED : PopUp::STAT_OPENING);
        // Measured from the opening to this moment, so it covers the frames stepped as well as the
        // two minutes.
        const double viewed = now() - openedAt;
        const double moneyBefore = st().money();

        pop->_chudan();
        // Moving the last-seen time forward by the time spent looking takes exactly that stretch
        // out of the next calculation, while the absence before the opening stays in.
        EXPECT_DOUBLE_EQ(st().lastLaneDeactiveTime(), lastSeen + viewed);
        EXPECT_DOUBLE_EQ(gameStore().data["lastLaneDeactiveTime"].toNumber(), lastSeen + viewed);
        // A game killed in the background keeps the doubling's bonus: it is held in the saved
        // money until the return.
        const double held = c.doubled ? atOpening : 0;
        EXPECT_DOUBLE_EQ(st().money(), moneyBefore + held);
        EXPECT_DOUBLE_EQ(gameStore().data["money"].toNumber(), moneyBefore + held);
        // A second suspend without a return between them must not add the bonus again.
        pop->_chudan();
        EXPECT_DOUBLE_EQ(st().money(), moneyBefore + held);
        clock.advance(10 * MINUTE);
        pop->_active();
        // The return takes the held bonus back out, since the popup is open again and will pay the
        // full amount when it closes.
        EXPECT_DOUBLE_EQ(st().money(), moneyBefore);
        EXPECT_DOUBLE_EQ(gameStore().data["money"].toNumber(), moneyBefore);

        // Two hours and ten minutes away, the minutes spent looking left out.
        const double away = earningsSince(lastSeen + viewed);
        EXPECT_GT(away, atOpening);
        // The doubling covers only what was shown when it was granted. With 120 at the opening and
        // 130 now, the popup holds 2 * 120 + 10 = 250, not 260.
        EXPECT_DOUBLE_EQ(pop->money(), c.doubled ? 2 * atOpening + (away - atOpening) : away);
        EXPECT_EQ(amountText(), Currency::getMoneyStringMarume(pop->money()));

        // Closing pays it and moves the last-seen time to now: a suspend while it closes, or a
        // later restart, pays only what comes after.
        frame(12);
        tapAndStep(*pop->findPart("close_btn"));
        ASSERT_EQ(pop->stat, PopUp::STAT_CLOSING);
        EXPECT_EQ(paid, std::vector<double>{pop->money()});
        const double closedAt = now();
        EXPECT_DOUBLE_EQ(gameStore().data["lastLaneDeactiveTime"].toNumber(), closedAt);
        pop->_chudan();
        clock.advance(5 * MINUTE);
        pop->_active();
        // While the popup is closing, a suspend leaves this time alone; shifting it by the viewing
        // time as before would drop earnings that are still to come.
        EXPECT_DOUBLE_EQ(st().lastLaneDeactiveTime(), closedAt);
        // Only the five minutes since the closing are left to earn, so nothing already paid is
        // counted again.
        EXPECT_DOUBLE_EQ(manager->getHouchiMoney(), earningsSince(now() - 5 * MINUTE));
        frame(8);
    }
}

TEST_F(Houchi, ARareShareThatRanOutWhileItWasOpenStaysPartOfTheAmount)
{
    // The plate turns ordinary 30 minutes after it was put, 20 minutes from now.
    rarePlateAt(2, now() - 10 * MINUTE);
    open();
    // Kept from the opening, when the plate was still rare, as the value that must outlast it.
    const double share = pop->rarePlateMoney();
    ASSERT_GT(share, 0);
    // Goes ten minutes past the moment the plate expires, with the popup open the whole time.
    clock.advance(30 * MINUTE);
    frame();
    pop->_chudan();
    clock.advance(MINUTE);
    // Back on the lane the plate is ordinary again, as the lane makes it when it expires.
    (*st().platesAtLane)[2] = 0;
    pop->_active();
    EXPECT_DOUBLE_EQ(pop->rarePlateMoney(), share);
    // The plate is ordinary now, so the manager's figure no longer contains the share and it is
    // added once, as with a remembered share at the opening.
    EXPECT_DOUBLE_EQ(pop->money(), manager->getHouchiMoney() + share);
    EXPECT_TRUE(shown("_in.rarePlate_mc"));
}
