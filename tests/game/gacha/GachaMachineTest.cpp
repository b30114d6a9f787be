/*
 * Checks the gacha machine from the choice of a prize to the event that announces it. A scripted
 * random source replaces chance: a test queues numbers and calls gacha(), which takes them in
 * order, first for the prize type, then for the topping of a sushi prize, then for the look of the
 * capsule. updateMode() picks the mode from the saved state, so the tests write the state first
 * and call it before they draw. Frames are then stepped by hand to follow the capsule.
 */
#include "game/support/GamePieceFixture.h"

#include "game/gacha/GachaMachine.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "shell/Main.h"
#include "state/Pro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gametest::GamePieceFixture;

namespace {

class Gacha : public GamePieceFixture {
protected:
    void SetUp() override
    {
        GamePieceFixture::SetUp();
        // The draws read this source, so what a test pushes into it decides the prizes.
        rt::setRandom(&random);
        *st().ticketsNum = {0, 0, 0};
    }
    // The draw's uniform whole number v in 1 .. total of the weights.
    void drawValue(int32_t v, int32_t total) { random.values.push_back((v - 0.5) / total); }
    // A machine whose mode is already chosen from the state as it stands, so points and free draws
    // must be set before this is called.
    GachaMachine& machine()
    {
        GachaMachine& m = put(std::make_unique<GachaMachine>(manager.get()), 100, 600);
        m.updateMode();
        return m;
    }
    std::vector<std::string> events;
    // Notes the name of each prize event in the order of arrival. The captured pointers lead to
    // the class's own constants, so the listeners can go on using them after the loop has ended.
    void record(GachaMachine& m)
    {
        for (const std::string* e : {&GachaMachine::EVENT_EXTRACTED_SUSHI, &GachaMachine::EVENT_EXTRACTED_WASABI,
                                     &GachaMachine::EVENT_EXTRACTED_TICKET})
            m.addEventListener(*e, [this, e](rt::Event&) { events.push_back(*e); }, m);
    }
    // drawValue() aims at the middle of a value's share: 5 of 103 becomes 4.5 / 103, halfway
    // between the edges 4 / 103 and 5 / 103, so rounding cannot tip it into a neighbour.
    statetest::ScriptedRandom random;
};

// Most values sit at the borders of the running sums 5, 8, 18, 93 and 103: 5 is still type 0, 6 is
// the first of type 1, and 94 the first of type 4. Premium stops at the third sum, so 18 is its
// last value.
TEST_F(Gacha, PrizeTypesFollowTheWeightsOfEachMode)
{
    struct Case {
        int32_t mode;
        int32_t value;
        int32_t type;
    };
    // Normal and consecutive draws over [5, 3, 10, 75, 10] (103); premium over [5, 3, 10] (18).
    const Case cases[] = {{GachaMachine::MODE_NORMAL, 1, 0},   {GachaMachine::MODE_NORMAL, 5, 0},
                          {GachaMachine::MODE_NORMAL, 6, 1},   {GachaMachine::MODE_NORMAL, 8, 1},
                          {GachaMachine::MODE_NORMAL, 9, 2},   {GachaMachine::MODE_NORMAL, 18, 2},
                          {GachaMachine::MODE_NORMAL, 19, 3},  {GachaMachine::MODE_NORMAL, 93, 3},
                          {GachaMachine::MODE_NORMAL, 94, 4},  {GachaMachine::MODE_NORMAL, 103, 4},
                          {GachaMachine::MODE_REN, 50, 3},     {GachaMachine::MODE_REN, 100, 4},
                          {GachaMachine::MODE_PREMIUM, 1, 0},  {GachaMachine::MODE_PREMIUM, 6, 1},
                          {GachaMachine::MODE_PREMIUM, 18, 2}, {GachaMachine::MODE_PREMIUM, 9, 2}};
    for (const Case& c : cases) {
        // Set again for each case, because a normal draw spends 5 points and would leave none for
        // the next.
        st().gachaPoint(5);
        st().gachaRenNokori(c.mode == GachaMachine::MODE_REN ? 2 : 0);
        st().gachaPremiumNokori(c.mode == GachaMachine::MODE_PREMIUM ? 2 : 0);
        st().newestNetaNo(20);
        GachaMachine m(manager.get());
        m.updateMode();
        ASSERT_EQ(m.mode(), c.mode);
        // A number left over from the case before must not be taken by this draw.
        random.values.clear();
        drawValue(c.value, c.mode == GachaMachine::MODE_PREMIUM ? 18 : 103);
        EXPECT_EQ(m.gacha(), c.type) << "mode " << c.mode << " value " << c.value;
        EXPECT_FALSE(m.isStandby());
    }
    EXPECT_EQ(GachaMachine::weightsOf(GachaMachine::MODE_PREMIUM), (std::vector<double>{5, 3, 10}));
    EXPECT_EQ(GachaMachine::weightsOf(GachaMachine::MODE_REN), (std::vector<double>{5, 3, 10, 75, 10}));
}

TEST_F(Gacha, EachDrawTakesItsCostAndSavesItsPrizeAtOnce)
{
    st().gachaPoint(12);
    st().wasabiBoostStock(0);
    GachaMachine& m = machine();
    // 100 lies in 94 to 103, the share of the wasabi.
    drawValue(100, 103);
    EXPECT_EQ(m.gacha(), Pro::GACHA_WASABI);
    // No frame has run since the draw, so whatever the restarted game reads back was saved by
    // gacha() itself.
    StatesManager& again = restartGame();
    EXPECT_EQ(again.states().gachaPoint(), 7) << "a normal draw costs 5 points, saved before any animation";
    EXPECT_EQ(again.states().gachaNormalCnt(), 1);
    EXPECT_EQ(again.states().wasabiBoostStock(), 1);
    EXPECT_EQ(again.states().log_wasabiCnt(), 1);

    // A consecutive draw is paid from its own count, 3 to 2, and leaves the 7 points alone. The
    // value 7 lies in 6 to 8, which gives the ticket with index 1.
    st().gachaRenNokori(3);
    GachaMachine ren(manager.get());
    ren.updateMode();
    drawValue(7, 103);
    EXPECT_EQ(ren.gacha(), Pro::GACHA_TICKET_RARE_PLATE);
    EXPECT_EQ(st().gachaRenNokori(), 2);
    EXPECT_EQ(st().gachaNormalCnt(), 2) << "consecutive draws count as normal ones";
    EXPECT_EQ(st().gachaPoint(), 7);
    EXPECT_EQ((*st().ticketsNum)[1], 1);
    EXPECT_EQ(ren.lastTicketNo(), 1);

    // Premium draws go before consecutive ones: the single premium draw is spent while the 2
    // consecutive ones stay. 12 of 18 lies in 9 to 18, the ticket with index 2.
    st().gachaPremiumNokori(1);
    GachaMachine premium(manager.get());
    premium.updateMode();
    drawValue(12, 18);
    EXPECT_EQ(premium.gacha(), Pro::GACHA_TICKET_TICKET_FILL);
    EXPECT_EQ(st().gachaPremiumNokori(), 0);
    EXPECT_EQ(st().gachaPremiumCnt(), 1);
    EXPECT_EQ(st().gachaRenNokori(), 2);
    EXPECT_EQ((*st().ticketsNum)[2], 1);
}

// The choice is among k toppings, k being 3 or the newest number if that is smaller, and the
// result is newest - k + 1 + index. With newest 40 and index 0 that is 40 - 3 + 1 + 0 = 38.
TEST_F(Gacha, ASushiPrizeIsOneOfTheThreeNewestToppings)
{
    struct Case {
        int32_t newest;
        int32_t index; // of the sushi draw
        int32_t k;     // its number of weights
        int32_t sushi;
    };
    for (Case c : {Case{1, 0, 1, 1}, Case{2, 0, 2, 1}, Case{2, 1, 2, 2}, Case{40, 0, 3, 38}, Case{40, 2, 3, 40}}) {
        st().gachaPoint(5);
        st().newestNetaNo(c.newest);
        // Reset so that the last check can only pass if this very draw stored its sushi.
        st().stockOnSushiNo(-1);
        GachaMachine m(manager.get());
        m.updateMode();
        // The first number, 50, falls in 19 to 93 and makes the prize a sushi; the second picks
        // which one.
        drawValue(50, 103);
        drawValue(c.index + 1, c.k);
        ASSERT_EQ(m.gacha(), Pro::GACHA_SUSHI);
        EXPECT_EQ(m.lastSushiNo(), c.sushi) << "newest " << c.newest;
        EXPECT_EQ(st().stockOnSushiNo(), c.sushi);
    }
}

// Premium wins over consecutive, and consecutive over normal. The balloon counts whole draws of 5
// points, so 14 points show 2. The preparing sign needs both too few points and less than 300000
// ms since the last consecutive draw: 10 points hide it even after 60000 ms.
TEST_F(Gacha, TheMachineShowsTheDrawsThatApply)
{
    struct Case {
        int32_t points, ren, premium;
        double sinceRen;
        int32_t mode;
        bool premiumBody, countdown, balloon, junbi;
        std::string text;
    };
    const Case cases[] = {
        {4, 0, 0, 60000, GachaMachine::MODE_NORMAL, false, false, false, true, ""},
        {4, 0, 0, 300000, GachaMachine::MODE_NORMAL, false, false, false, false, ""},
        {10, 0, 0, 60000, GachaMachine::MODE_NORMAL, false, false, true, false, "2"},
        {14, 0, 0, 600000, GachaMachine::MODE_NORMAL, false, false, true, false, "2"},
        {14, 3, 0, 0, GachaMachine::MODE_REN, false, true, false, false, "3"},
        {14, 3, 2, 0, GachaMachine::MODE_PREMIUM, true, true, false, false, "2"},
    };
    for (const Case& c : cases) {
        st().gachaPoint(c.points);
        st().gachaRenNokori(c.ren);
        st().gachaPremiumNokori(c.premium);
        st().lastGachaRenTime(Main::gameTime() - c.sinceRen);
        GachaMachine m(manager.get());
        m.updateMode();
        std::string at = std::to_string(c.points) + "/" + std::to_string(c.ren) + "/" + std::to_string(c.premium);
        EXPECT_EQ(m.mode(), c.mode) << at;
        EXPECT_EQ(m.machine_premium->visible, c.premiumBody) << at;
        EXPECT_EQ(m.machine_normal->visible, !c.premiumBody) << at;
        EXPECT_EQ(m.countdown->visible, c.countdown) << at;
        EXPECT_EQ(m.tap_mc->visible, c.countdown) << at << ": the tap prompt goes with free draws";
        EXPECT_EQ(m.normal_fukidashi->visible, c.balloon) << at;
        EXPECT_EQ(m.junbi_mc->visible, c.junbi) << at;
        if (c.countdown) {
            EXPECT_EQ(rt::child<rt::TextField>(m, "countdown._in._text").text(), c.text) << at;
        }
        if (c.balloon) {
            EXPECT_EQ(rt::child<rt::TextField>(m, "normal_fukidashi._in.num_text").text(), c.text) << at;
        }
    }
}

// The draw runs in three stretches: 8 frames until the body hands out the capsule, 37 more until
// the capsule opens at frame 45, and 29 more until the event, 8 + 37 + 29 = 74. Each stretch is
// stepped to one frame short first, to show that nothing happens early.
TEST_F(Gacha, ThePrizeComesOut74FramesAfterTheDraw)
{
    st().gachaPoint(5);
    st().newestNetaNo(12);
    GachaMachine& m = machine();
    record(m);
    // 40 gives a sushi, and the third of three choices with newest 12 is topping 12 itself.
    drawValue(40, 103);
    drawValue(3, 3);
    random.values.push_back(0.6); // the capsule's look: 0.6 x 4 -> look 3
    ASSERT_EQ(m.gacha(), Pro::GACHA_SUSHI);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_GACHA_HANDLE), 1);
    EXPECT_FALSE(m.normal_fukidashi->visible);
    frame(7);
    EXPECT_FALSE(m.capsule_mc->visible);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_GACHA_EXTRACT), 0);
    frame(1);
    EXPECT_EQ(m.machine_normal->currentFrame(), 10);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_GACHA_EXTRACT), 1) << "the body's frame 10 hands the capsule out";
    EXPECT_TRUE(m.capsule_mc->visible);
    EXPECT_TRUE(m.capsule->visible);
    EXPECT_EQ(m.capsule->currentFrame(), 3);
    EXPECT_FALSE(m.item_container->visible);
    EXPECT_EQ(m.item->bitmapData, bdm->getSushiBd(12));
    EXPECT_DOUBLE_EQ(m.item->x, -m.item->bitmapData->width() / 2.0);
    frame(36);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_GACHA_PON), 0);
    frame(1);
    EXPECT_EQ(m.capsule_mc->currentFrame(), GachaMachine::CAPSULE_FRAME_OPEN);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_GACHA_PON), 1);
    EXPECT_FALSE(m.capsule->visible);
    EXPECT_TRUE(m.item_container->visible);
    EXPECT_TRUE(m.hikari->visible);
    frame(28);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(m.isStandby());
    frame(1);
    EXPECT_EQ(events, std::vector<std::string>{GachaMachine::EVENT_EXTRACTED_SUSHI}) << "74 frames after the draw";
    EXPECT_TRUE(m.isStandby());
    EXPECT_FALSE(m.capsule_mc->visible);
    EXPECT_FALSE(m.hikari->isPlaying());
    // The timelines go back to their first frame one frame after the event, not together with it.
    frame(1);
    EXPECT_EQ(m.capsule_mc->currentFrame(), 1);
    EXPECT_EQ(m.machine_normal->currentFrame(), 1);
    EXPECT_FALSE(m.machine_normal->isPlaying());
    // Longer than a whole draw of 74 frames, so a second event would have shown.
    frame(80);
    EXPECT_EQ(events.size(), 1u) << "one event a draw";
}

TEST_F(Gacha, ATicketOrAWasabiAnnouncesItsOwnKindAndTheModeIsChosenAgain)
{
    st().gachaRenNokori(1);
    st().gachaPoint(3);
    GachaMachine& m = machine();
    record(m);
    drawValue(2, 103);
    ASSERT_EQ(m.gacha(), Pro::GACHA_TICKET_SHARI);
    frame(8);
    EXPECT_EQ(m.item->bitmapData, bdm->getTicketBd(0));
    // 8 + 66 frames make up the 74 of a full draw.
    frame(66);
    EXPECT_EQ(events, std::vector<std::string>{GachaMachine::EVENT_EXTRACTED_TICKET});
    EXPECT_EQ(m.mode(), GachaMachine::MODE_NORMAL) << "the last consecutive draw is used up";
    EXPECT_FALSE(m.countdown->visible);

    st().gachaPoint(5);
    // The points were changed from outside the machine, so the mode is chosen again by hand before
    // the next draw.
    m.updateMode();
    drawValue(95, 103);
    ASSERT_EQ(m.gacha(), Pro::GACHA_WASABI);
    frame(8);
    EXPECT_EQ(m.item->bitmapData, bdm->wasabi());
    frame(66);
    EXPECT_EQ(events.back(), GachaMachine::EVENT_EXTRACTED_WASABI);
}

// The full gauge is 105 wide and stands for 300000 ms. With 60000 ms gone, 240000 are left and the
// width is 0.8 x 105 = 84.
TEST_F(Gacha, TheWaitGaugeShrinksOverFiveMinutesOnceASecond)
{
    st().gachaPoint(0);
    st().lastGachaRenTime(Main::gameTime() - 60000);
    GachaMachine& m = machine();
    EXPECT_TRUE(m.junbi_mc->visible);
    m.play_loop();
    EXPECT_TRUE(m.time_gauge->visible);
    EXPECT_NEAR(m.time_gauge_in->width(), 240000.0 / 300000 * 105, 1e-6);
    frame(12);
    m.play_loop();
    EXPECT_NEAR(m.time_gauge_in->width(), 240000.0 / 300000 * 105, 1e-6) << "not a second yet";
    // With the 12 frames before, 25 have passed, enough for the once-a-second refresh.
    frame(13);
    m.play_loop();
    EXPECT_LT(m.time_gauge_in->width(), 240000.0 / 300000 * 105);
    // Together with the 60000 ms at the start this passes the full 300000.
    clock.advance(240000);
    m.play_loop();
    EXPECT_FALSE(m.time_gauge->visible);
    EXPECT_FALSE(m.junbi_mc->visible) << "hidden at the first step after the five minutes";
}

} // namespace
