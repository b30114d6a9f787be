/*
 * Drives the draw-range setting with button presses and raw pointer events, and checks which ten
 * toppings it selects, how its slider is drawn and when the choice reaches the manager. Every test
 * enters through openSetting, which prepares the player, opens the shop, presses its setting
 * button and waits until the popup is open. Pointer events are queued and take effect as frames
 * are stepped. The popup keeps a range of its own while it is open; the manager's range, the
 * festival counter and the rebuilding of the scene follow only when it closes with a changed
 * range.
 */
#include "ShopFixture.h"

#include "platform/Stage.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
// The draw-range setting opened from the shop's setting button.
struct DrawRange : ShopFixture {
    // Set again by each openSetting, because a changed range builds the scene anew between two
    // openings.
    NetaSettingPop* setting = nullptr;

    void openSetting(int32_t newest, int32_t tairyouNokori = 0)
    {
        player(newest, newest);
        st().tairyouNokoriCnt(tairyouNokori);
        setting = &shop->netaSettingPop;
        openShop();
        press(*shop, "setting_btn");
        frame(12);
        ASSERT_EQ(setting->stat, PopUp::STAT_OPENED);
        // Drops the sounds of opening, so that a test counts just what its own actions cause.
        sounds.se.clear();
    }
    // The stage x of a bar position (units from the bar's home x).
    double barX(double position) { return setting->part("_in.bar").localToGlobal({position, 0}).x; }
    double barY() { return setting->part("_in.bar").localToGlobal({0, 0}).y; }
    // Only queues the event; a test must step a frame before it looks for the effect, and events
    // queued without a frame between them arrive in the same one.
    void down(double x, double y) { stage_->queuePointer(rt::Stage::PointerAction::Down, x, y); }
    void move(double x, double y) { stage_->queuePointer(rt::Stage::PointerAction::Move, x, y); }
    void up(double x, double y) { stage_->queuePointer(rt::Stage::PointerAction::Up, x, y); }
    int clicks() { return sounds.count(SOUND_ID::EFFECT_KACHI); }
    std::string number(const std::string& clip) { return text(*setting, "_in." + clip + "._text"); }
    void closeSetting()
    {
        press(*setting, "close_btn");
        frame(8);
    }
};
} // namespace

TEST_F(DrawRange, WithTenToppingsTheSliderFillsTheBarAndNothingMoves)
{
    openSetting(10);
    EXPECT_EQ(setting->selectRangeMin(), 1);
    // Ten of ten toppings make the slider 10 / 10 of the bar, which leaves 1 as the one possible
    // first topping.
    EXPECT_NEAR(setting->part("_in.slider").width(), NetaSettingPop::BAR_WIDTH, 1e-9);
    press(*setting, "_in.left_btn");
    press(*setting, "_in.right_btn");
    // The press still clicks although the range cannot move, while the two arrows before it stay
    // silent.
    down(barX(400), barY());
    up(barX(400), barY());
    frame(3);
    EXPECT_EQ(setting->selectRangeMin(), 1);
    EXPECT_EQ(clicks(), 1) << "only the press on the bar clicks";
    int scenes = PopTestScene::built;
    closeSetting();
    EXPECT_EQ(PopTestScene::built, scenes) << "an unchanged range rebuilds nothing";
    EXPECT_EQ(shop->stat, PopUp::STAT_OPENED);
}

TEST_F(DrawRange, TheArrowsStepOneToppingAtATimeWithinTheBoughtOnes)
{
    openSetting(20);
    EXPECT_EQ(setting->selectRangeMin(), 11);
    EXPECT_EQ(number("numberMin_mc"), "11");
    EXPECT_EQ(number("numberMax_mc"), "20");
    // The newest ten of 20 start at 11, so ten steps reach 1, each with its click.
    for (int i = 0; i < 10; ++i)
        press(*setting, "_in.left_btn");
    EXPECT_EQ(setting->selectRangeMin(), 1);
    EXPECT_EQ(clicks(), 10);
    press(*setting, "_in.left_btn");
    EXPECT_EQ(setting->selectRangeMin(), 1);
    EXPECT_EQ(clicks(), 10) << "the eleventh press does nothing";
    EXPECT_EQ(number("numberMax_mc"), "10");
    // The ten pictures count from 0, so neta9 shows the last topping of the range: 1 + 9 = 10.
    EXPECT_EQ(text(*setting, "_in.neta9.number_mc._text"), "10");
    // The slider's left edge stands for the first topping, its width for ten.
    EXPECT_NEAR(setting->part("_in.slider").x - setting->part("_in.bar").x, 0, 1e-9);
    press(*setting, "_in.right_btn");
    // One topping of 20 takes 487 / 20 = 24.35 units of the bar, and a range starting at 2 lies
    // one such unit from the left end.
    EXPECT_NEAR(setting->part("_in.slider").x - setting->part("_in.bar").x, 487.0 / 20, 1e-9);
    EXPECT_NEAR(setting->part("_in.slider").width(), 487.0 / 2, 1e-9);
    EXPECT_NEAR(setting->part("_in.sliderLeft").x, setting->part("_in.slider").x + 1, 1e-9);
    // Only what is shown moved: the range is still the newest ten.
    EXPECT_EQ(manager->netaChusenMin(), 11);
}

TEST_F(DrawRange, APressTakesTheRangeToThePointerAndASlideFollowsByAFifth)
{
    openSetting(20);
    // Half the bar is 243.5, but selectWidth is whole; the sum below centres the slider on the
    // pointer with half of this value, 121.5.
    EXPECT_EQ(setting->selectWidth(), 243);
    // Position 300 on the bar: (300 - 121.5) / 487 x 20 = 7.33.
    down(barX(300), barY());
    frame(2);
    EXPECT_EQ(setting->selectRangeMin(), 7);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(setting->sliding());
    // Past the right end: the target is the highest first topping, 11; steps of a fifth, at
    // least one, each with a click.
    move(barX(600), barY());
    // From 7 the target 11 is 4 away and a fifth of that is under one, so the minimum step of one
    // applies: 8, 9, 10, 11. The fifth frame is already at the target and adds no click, hence 1 +
    // 4 = 5 clicks.
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        frame();
        seen.push_back(setting->selectRangeMin());
    }
    EXPECT_EQ(seen, (std::vector<int>{8, 9, 10, 11, 11}));
    EXPECT_EQ(clicks(), 5);
    move(barX(-100), barY());
    // The way back from 11 to 1 is ten toppings at one or more a step, so twelve frames are enough
    // to arrive.
    frame(12);
    EXPECT_EQ(setting->selectRangeMin(), 1);
    up(barX(-100), barY());
    frame();
    EXPECT_FALSE(setting->sliding());
}

TEST_F(DrawRange, TheSlideEndsOnAnyReleaseAndNeverFollowsAFingerThatLetGo)
{
    // The release has to be noticed wherever it happens, not just over the bar that took the
    // press; otherwise the slide would go on with no finger down.
    struct Case {
        const char* name;
        std::function<void(DrawRange&)> release;
    } cases[] = {
        {"released on the bar", [](DrawRange& t) { t.up(t.barX(100), t.barY()); }},
        {"released far below the popup", [](DrawRange& t) { t.up(320, 1110); }},
        {"released off the stage", [](DrawRange& t) { t.up(-50, -50); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSetting(30);
        down(barX(100), barY());
        frame(2);
        ASSERT_TRUE(setting->sliding());
        move(320, 1110);
        c.release(*this);
        frame();
        EXPECT_FALSE(setting->sliding());
        // Read after the release has been handled, since the range may still have stepped on the
        // way; from here on it must stand still.
        int at = setting->selectRangeMin();
        // A hovering mouse afterwards moves nothing.
        move(barX(480), barY());
        frame(10);
        EXPECT_EQ(setting->selectRangeMin(), at);
        closeSetting();
    }
    // A press and its release within one frame: the press arrives after the release and jumps
    // the range, but starts no slide.
    openSetting(30);
    down(barX(100), barY());
    up(barX(100), barY());
    frame(2);
    // targetAt takes a stage x and gives the first topping for it, so the jump is checked against
    // the popup's own sum.
    EXPECT_EQ(setting->selectRangeMin(), setting->targetAt(barX(100)));
    EXPECT_FALSE(setting->sliding());
    // Closing with the finger still down ends the slide too.
    down(barX(100), barY());
    frame(2);
    ASSERT_TRUE(setting->sliding());
    // Called directly and checked without stepping a frame: the slide must be over as soon as
    // closing starts.
    setting->_close();
    EXPECT_FALSE(setting->sliding());
}

TEST_F(DrawRange, AChangedRangeIsAppliedAsTheSettingClosesAndTheSceneIsEnteredAnew)
{
    openSetting(20);
    // 11 goes to 10 and back to 11. A change is judged by the range at closing against the one in
    // force, not by whether an arrow was used.
    press(*setting, "_in.left_btn");
    press(*setting, "_in.right_btn");
    int scenes = PopTestScene::built;
    closeSetting();
    EXPECT_EQ(PopTestScene::built, scenes) << "moved away and back: no change";

    openSetting(20);
    // Six steps take the first topping from 11 to 5, which makes the range 5 .. 14.
    for (int i = 0; i < 6; ++i)
        press(*setting, "_in.left_btn");
    // Counted again here, so that scenes built while the setting was being reopened do not enter
    // the comparison.
    scenes = PopTestScene::built;
    press(*setting, "close_btn");
    // The manager has the new range right after the press, before the closing has run; the new
    // scene comes within the frames that follow.
    EXPECT_EQ(manager->netaChusenMin(), 5);
    EXPECT_EQ(manager->netaChusenMax(), 14);
    frame(30);
    EXPECT_EQ(PopTestScene::built, scenes + 1);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 1) << "the arrows click, the close button sounds";
}

TEST_F(DrawRange, AChangedRangeIsAppliedAlsoWhenTheShopClosesFirst)
{
    openSetting(20);
    press(*setting, "_in.left_btn");
    press(*setting, "_in.left_btn");
    int scenes = PopTestScene::built;
    // Closing the shop closes the setting with it, and the range 11 - 2 = 9 is handed over in the
    // same call, with no frame between.
    shop->_close();
    EXPECT_EQ(setting->stat, PopUp::STAT_CLOSING);
    EXPECT_EQ(manager->netaChusenMin(), 9);
    frame(30);
    EXPECT_EQ(PopTestScene::built, scenes + 1);
}

TEST_F(DrawRange, DuringAFestivalTheCautionCoversTheSettingAndAChangeEndsTheFestival)
{
    // The second argument is the number of festival servings left; with some left, the caution
    // opens together with the setting.
    openSetting(20, 20);
    auto& caution = shop->tairyousaiCautionPop;
    EXPECT_TRUE(caution._isActive());
    // A higher child index is drawn later, and so on top.
    EXPECT_GT(shop->getChildIndex(caution), shop->getChildIndex(*setting)) << "drawn above the setting";
    frame();
    // The setting takes nothing while the caution lies over it.
    press(*setting, "_in.left_btn");
    EXPECT_EQ(setting->selectRangeMin(), 11);
    press(caution, "close_btn");
    frame(8);
    EXPECT_EQ(caution.stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(setting->stat, PopUp::STAT_OPENED) << "closing the caution leaves the setting open";

    // Unchanged, the festival goes on.
    closeSetting();
    EXPECT_EQ(st().tairyouNokoriCnt(), 20);

    openSetting(20, 20);
    press(shop->tairyousaiCautionPop, "close_btn");
    frame(8);
    press(*setting, "_in.left_btn");
    // The press takes two frames to be handled, at 1000 / 24 ms each, so the festival should end
    // about 83 ms from now; the check allows 1 ms.
    const double closedAt = main->getGameTime() + 2 * 1000.0 / 24;
    press(*setting, "close_btn");
    EXPECT_EQ(st().tairyouNokoriCnt(), 0);
    EXPECT_NEAR(st().lastTairyousaiEndTime(), closedAt, 1);
    // The zero must be in the stored data too, not just in memory, or the festival would be back
    // after a restart.
    EXPECT_EQ(gameStore().data["tairyouNokoriCnt"].toInt(), 0);
    EXPECT_EQ(manager->netaChusenMin(), 10);
}
