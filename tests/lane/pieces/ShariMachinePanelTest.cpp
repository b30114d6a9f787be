/*
 * Checks the dispenser's cool-down panel and the two gauges beside it. The panel tests wind a
 * saved time stamp back to leave a chosen rest of the 15 minute cool-down, call _set, then press
 * parts and run play_loop before looking at the outcome. The panel reads its time through
 * functions bound to the fixture's clock, so countdown results follow from numbers the test picks.
 * Presses, frames and saved states are checked together, because a tap both animates the panel and
 * changes what is stored. The gauge tests need no panel: they build a gauge directly, feed it with
 * update and draw it with display.
 */
#include "PieceFixture.h"

#include "lane/pieces/ShariGauge.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "lane/pieces/ShariTimeGauge.h"
#include "platform/symbols/ChildLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using piecetest::PieceFixture;

namespace {

// Builds one panel on the stage for each test. The stage owns it, and the raw pointer here only
// gives access to it.
class Panel : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        ShariMachinePanel::Services s;
        s.stm = manager.get();
        // These functions read the clock and the maker when they are called, so a test may advance
        // the clock or change maker after SetUp and the panel sees the new value.
        s.now = [this] { return clock.epochMs(); };
        s.monotonicMs = [this] { return clock.monotonicMs(); };
        s.manufacturer = [this] { return maker; };
        panel = &stage->addChild(std::make_unique<ShariMachinePanel>(s));
        panel->on_cooldown_end = [this] { ++cooldownEnds; };
        panel->_init();
    }
    // Sets the stamp so that ms of the 900000 ms cool-down are left: for 600000 it lies 300000 ms
    // before now. Call it before _set, which starts the panel from that stamp.
    void remaining(double ms) { st().lastShariMcDeactiveTime(clock.epochMs() - (900000 - ms)); }
    void openFully()
    {
        panel->pressOpen();
        panel->play_loop();
        // The panel opens in fewer than eight frames; the limit keeps a panel that never opens
        // from looping for ever, and the caller's own expectation then fails instead.
        for (int i = 0; i < 8 && panel->panelStat() != ShariMachinePanel::PANEL_OPENED; ++i)
            frame();
    }
    ShariMachinePanel* panel = nullptr;
    std::string maker = "Apple iOS";
    int cooldownEnds = 0;
};

TEST_F(Panel, InitLeavesItClosedAndHidden)
{
    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(panel->isActive());
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_CLOSED);
    EXPECT_FALSE(panel->panel->visible);
    EXPECT_FALSE(panel->close_btn->visible);
    EXPECT_FALSE(panel->reward_btn->visible);
    EXPECT_FALSE(panel->ohitsuUseWaku->visible);
    EXPECT_FALSE(panel->mouseEnabled);
}

// Walks the clip through a whole cycle: frames 2 to 7 slide it open, 8 is its rest, and 9 to 13
// slide it shut. Reaching 14 closes it and puts it back on frame 1.
TEST_F(Panel, SlidingPanelOpensOnItsSeventhFrameRestsOnTheEighthAndClosesOnTheFourteenth)
{
    remaining(600000);
    panel->_set();
    int opened = 0;
    panel->addEventListener(ShariMachinePanel::EVENT_OPENED, [&](rt::Event&) { ++opened; }, *panel);
    panel->pressOpen();
    panel->play_loop();
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_OPENING);
    EXPECT_EQ(panel->panel->currentFrame(), 2);
    EXPECT_EQ(count(LaneSound::SYSTEM_BUTTON), 1);
    frame(4);
    EXPECT_EQ(panel->panel->currentFrame(), 6);
    EXPECT_EQ(opened, 0);
    // The state, the event and the swapped buttons all change on this one frame, so a listener to
    // EVENT_OPENED is called once, not once per frame.
    frame();
    EXPECT_EQ(panel->panel->currentFrame(), 7);
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_OPENED);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(panel->close_btn->visible);
    EXPECT_TRUE(panel->reward_btn->visible);
    EXPECT_FALSE(panel->open_btn->visible);
    frame(3);
    EXPECT_EQ(panel->panel->currentFrame(), 8);

    // A press on open while the panel is open is ignored; without that the clip would start its
    // slide again.
    panel->pressOpen();
    panel->play_loop();
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_OPENED);

    panel->pressClose();
    panel->play_loop();
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_CLOSING);
    EXPECT_EQ(panel->panel->currentFrame(), 9);
    frame(4);
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_CLOSING);
    frame();
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_CLOSED);
    EXPECT_EQ(panel->panel->currentFrame(), 1);
    EXPECT_FALSE(panel->panel->visible);
    EXPECT_TRUE(panel->open_btn->visible);

    // Likewise, a press on close does nothing once the panel is closed.
    panel->pressClose();
    panel->play_loop();
    EXPECT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_CLOSED);
}

// Fault mended: the tap that ends the cool-down asks for the dispenser's check at once, the
// panel does not come back before that check, and later taps count for nothing.
TEST_F(Panel, FourTapsEndTenSecondsAndThePanelStaysAway)
{
    remaining(10000);
    st().log_shariMazeCnt(5);
    panel->_set();
    openFully();
    ASSERT_EQ(panel->panelStat(), ShariMachinePanel::PANEL_OPENED);
    // Each tap takes 3 seconds off. Three taps leave at most 1 second of the 10, so the panel is
    // still active, and the fourth uses up the rest.
    for (int tap = 1; tap <= 4; ++tap) {
        panel->pressPanel();
        panel->play_loop();
        EXPECT_EQ(panel->isActive(), tap < 4) << tap;
        EXPECT_EQ(panel->shari_mc->currentFrame(), 2);
    }
    EXPECT_EQ(st().log_shariMazeCnt(), 9u);
    // The last tap takes off only what is left: the stamp stops exactly 900000 ms before now and
    // does not go the full 3 seconds further.
    EXPECT_DOUBLE_EQ(st().lastShariMcDeactiveTime(), clock.epochMs() - 900000);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(cooldownEnds, 1);
    EXPECT_EQ(count(SOUND_ID::EFFECT_UCHIWA), 4);

    // Another _set must not bring the panel back once the cool-down is over, and the tap after it
    // leaves the count at 9.
    panel->_set();
    EXPECT_FALSE(panel->isActive());
    panel->pressPanel();
    panel->play_loop();
    EXPECT_EQ(st().log_shariMazeCnt(), 9u);
}

TEST_F(Panel, EachTapMovesBothStampsThreeSecondsAndSaves)
{
    remaining(600000);
    // The stock stamp gets a value unrelated to the cool-down's, so the expected 4997000 can only
    // come from moving this stamp itself.
    st().lastShariMcStockCntTime(5000000);
    double deactive = st().lastShariMcDeactiveTime();
    panel->_set();
    panel->pressPanel();
    panel->play_loop();
    EXPECT_DOUBLE_EQ(st().lastShariMcDeactiveTime(), deactive - 3000);
    EXPECT_DOUBLE_EQ(st().lastShariMcStockCntTime(), 5000000 - 3000);
    // The restarted game reads its states from the store, so a count of 1 there shows that the tap
    // was saved and not merely held in memory.
    StatesManager& again = restartGame();
    EXPECT_EQ(again.states().log_shariMazeCnt(), 1u);
}

struct CountdownCase {
    double remaining;
    const char* text;
};

// Part seconds are dropped, not rounded: 899999 ms is 899 whole seconds, which reads 14:59. A
// cool-down already past its end reads 00:00.
TEST_F(Panel, CountdownShowsMinutesAndSecondsAndNeverGoesBelowZero)
{
    for (CountdownCase c : {CountdownCase{900000, "15:00"}, {899999, "14:59"}, {61000, "01:01"}, {0, "00:00"},
                            {-4000, "00:00"}}) {
        remaining(c.remaining);
        panel->call_panel_closed();
        EXPECT_EQ(panel->time_text->text(), c.text) << c.remaining;
    }
}

TEST_F(Panel, GuideArrowShowsUpToRankEleven)
{
    remaining(100000);
    st().rank(11);
    panel->_set();
    EXPECT_TRUE(panel->yudo_mc->visible);
    st().rank(12);
    panel->_set();
    EXPECT_FALSE(panel->yudo_mc->visible);
}

TEST_F(Panel, TubBoxOnlyWithTubsAndNotOnAndroid)
{
    struct Case {
        const char* maker;
        int tubs;
        bool shown;
    };
    for (Case c : {Case{"Apple iOS", 3, true}, {"Apple iOS", 0, false}, {"Android Pixel", 3, false}}) {
        // The maker function returns this member, so the next _set and opening use the new name
        // without building another panel.
        maker = c.maker;
        st().ohitsuNum(c.tubs);
        remaining(100000);
        panel->_set();
        openFully();
        EXPECT_EQ(panel->ohitsuUseWaku->visible, c.shown) << c.maker << " " << c.tubs;
        if (c.shown) {
            EXPECT_EQ(panel->ohitsuNumText->text(), "3");
        }
        // Puts the panel away so that the next case starts from its own _set and opening.
        panel->_del();
    }
}

TEST_F(Panel, RewardAndTubButtonsSendTheirEventsOnlyWhileShown)
{
    std::vector<std::string> events;
    for (const std::string& e : {ShariMachinePanel::EVENT_REWARD, ShariMachinePanel::EVENT_OHITSU_USE})
        panel->addEventListener(e, [&events, e](rt::Event&) { events.push_back(e); }, *panel);
    // Before _set the panel is not shown, so this press must send nothing, neither now nor after
    // the later _set.
    panel->pressReward();
    panel->play_loop();
    EXPECT_TRUE(events.empty());
    remaining(100000);
    panel->_set();
    panel->pressReward();
    panel->pressOhitsu();
    panel->play_loop();
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT_REWARD", "EVENT_OHITSU_USE"}));
}

TEST_F(Panel, CountdownRefreshesOnceASecond)
{
    remaining(100000);
    panel->_set();
    EXPECT_EQ(panel->time_text->text(), "01:40");
    // A refresh needs more than 1000 ms since the last one, so at exactly 1000 the old text stays.
    // One millisecond later 98999 ms are left, which is 98 whole seconds, or 01:38.
    clock.advance(1000);
    panel->play_loop();
    EXPECT_EQ(panel->time_text->text(), "01:40");
    clock.advance(1);
    panel->play_loop();
    EXPECT_EQ(panel->time_text->text(), "01:38");
}

using Gauges = PieceFixture;

// The fill height is cut to a whole unit: 5 / 22 of 268 is about 60.9, drawn as 60.
TEST_F(Gauges, StockGaugeDrawsItsShareOf268AndWritesTheCapacity)
{
    ShariGauge g;
    EXPECT_FALSE(g.visible);
    g.update(5, 22);
    g.display();
    EXPECT_DOUBLE_EQ(rt::child(g, "_in").height(), 60);
    EXPECT_EQ(g.shariNum_text->text(), "22");
    g._set();
    EXPECT_TRUE(g.isActive());
    g._del();
    EXPECT_FALSE(g.visible);
}

// Fault mended: an update without a capacity keeps the capacity text.
TEST_F(Gauges, StockGaugeUpdateWithoutCapacityKeepsTheText)
{
    ShariGauge g;
    g.update(5, 22);
    g.update(3);
    EXPECT_EQ(g.shariNum_text->text(), "22");
    EXPECT_EQ(g.pointMax(), 22u);
}

// Half of the cool-down gives 77 units, so a full bar is 154. A negative rest is written as 00:00.
TEST_F(Gauges, TimeGaugeIsSeventySevenUnitsAtHalfTheCoolDown)
{
    ShariTimeGauge g;
    g.update(450000, 900000);
    g.display();
    EXPECT_DOUBLE_EQ(rt::child(g, "_in").width(), 77);
    EXPECT_EQ(g.timeLimit_text->text(), "07:30");
    g.update(-10, 900000);
    g.display();
    EXPECT_EQ(g.timeLimit_text->text(), "00:00");
}

} // namespace
