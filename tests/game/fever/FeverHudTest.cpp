/*
 * Checks the displays around the fever: dial, countdown icon, time gauge, score board and
 * backgrounds, along with layout marks, the achievement badge and the rotation of offers.
 * Countdown tests set the last fever time relative to the game clock and then call update, which
 * compares the two. Fades and clip loops are advanced with frame(). Each test builds its own
 * pieces, and what they share is the saved state and the clock from the fixture.
 */
#include "game/support/GamePieceFixture.h"

#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/fever/SphereGauge.h"
#include "game/hud/AchievementBtn.h"
#include "game/ScenePieces.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/HaikeiGuide.h"
#include "game/hud/KiwamiButton.h"
#include "game/hud/MoneyText.h"
#include "platform/TextField.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <cstdlib>

using gametest::GamePieceFixture;

namespace {

using FeverHud = GamePieceFixture;

// One percent is 3.6 degrees. In the first half mask1 turns from 180 towards 360, so 25 percent is
// 180 + 90 = 270. From 50 on it rests at 0 and mask2 takes over with 180 + 3.6 * percent, so 75
// gives 450. The angles are not wrapped at 360.
TEST_F(FeverHud, TheDialFillsClockwiseThroughItsTwoMasks)
{
    SphereGauge& g = put(std::make_unique<SphereGauge>());
    struct Case {
        double percent, mask1, mask2;
    };
    for (Case c : {Case{0, 180, 0}, Case{25, 270, 0}, Case{49.9, 180 + 179.64, 0}, Case{50, 0, 360}, Case{75, 0, 450},
                   Case{100, 0, 540}}) {
        g.update(c.percent);
        EXPECT_NEAR(g.mask1->rotation, c.mask1, 1e-9) << c.percent;
        EXPECT_NEAR(g.mask2->rotation, c.mask2, 1e-9) << c.percent;
    }
}

// The icon moves through charging, full and fever, decided by the time since the last fever.
// Reaching a full hour, 3600000 ms, makes it ready.
TEST_F(FeverHud, TheIconCountsTheHourDownThenOffersTheFever)
{
    statetest::fillLane(st(), {3, 4});
    FeverIcon& icon = put(std::make_unique<FeverIcon>(manager.get()));
    EXPECT_FALSE(icon.visible);
    // Half an hour ago, so 30:00 remain. The first update comes before _init and must not write
    // that yet.
    st().lastFeverTime(Main::gameTime() - 30 * 60 * 1000);
    icon.update();
    EXPECT_NE(icon.timelimit_text->text(), "30:00") << "an inactive icon does nothing";
    icon._init();
    EXPECT_TRUE(icon.visible);
    EXPECT_EQ(icon.mode(), FeverIcon::MODE_CHARGING);
    EXPECT_EQ(icon.timelimit_text->text(), "30:00");
    EXPECT_TRUE(icon.gauge->visible);
    // An angle of 360 on the second mask is the dial's position for 50 percent.
    EXPECT_NEAR(icon.gauge->mask2->rotation, 360, 1e-9) << "half full";
    EXPECT_FALSE(icon.btn->visible);

    // Half a second remains. The text is cut to 00:00, but the icon is still charging and no
    // notice has sounded.
    st().lastFeverTime(Main::gameTime() - (3600000 - 500));
    icon.update();
    EXPECT_EQ(icon.timelimit_text->text(), "00:00");
    EXPECT_EQ(count(SOUND_ID::SYSTEM_NOTICE_FEVER), 0);

    // Moves the clock to half a second past the hour, so the next update is the one that changes
    // the mode.
    clock.advance(1000);
    icon.update();
    EXPECT_EQ(icon.mode(), FeverIcon::MODE_FULL);
    EXPECT_TRUE(icon.btn->visible);
    EXPECT_EQ(icon.btn->currentFrame(), 2);
    EXPECT_TRUE(icon.btn->mouseEnabled);
    EXPECT_FALSE(icon.ng_mark->visible);
    EXPECT_FALSE(icon.gauge->visible);
    EXPECT_FALSE(icon.timelimit_text->visible);
    EXPECT_EQ(count(SOUND_ID::SYSTEM_NOTICE_FEVER), 1);
    // The loop is 23 frames long, from 2 up to 25, which jumps back to 2. Thirty frames are one
    // loop and 7 more, hence frame 9.
    frame(30);
    EXPECT_EQ(icon.btn->currentFrame(), 9) << "frame 25 loops back to 2";
    icon.update();
    EXPECT_EQ(icon.btn->currentFrame(), 2) << "every update restarts the loop";
    EXPECT_EQ(count(SOUND_ID::SYSTEM_NOTICE_FEVER), 1) << "the notice plays when the icon turns ready";

    // The hour is still full, but without sushi on the lane the fever cannot be started, so the
    // mark appears and the button stops taking taps.
    statetest::fillLane(st(), {});
    icon.update();
    EXPECT_TRUE(icon.ng_mark->visible);
    EXPECT_FALSE(icon.btn->mouseEnabled) << "an empty lane bars the button";

    icon.hideToNextUpdate();
    EXPECT_EQ(icon.mode(), FeverIcon::MODE_FEVER);
    EXPECT_FALSE(icon.visible);
    // A last fever time that lies ahead means that the hour has not begun to count. None of the
    // icon's parts is shown, even after _init.
    st().lastFeverTime(Main::gameTime() + 60000);
    icon._init();
    EXPECT_FALSE(icon.btn->visible || icon.gauge->visible || icon.timelimit_text->visible || icon.ng_mark->visible)
        << "a fever time in the future shows nothing";
    EXPECT_EQ(icon.mode(), FeverIcon::MODE_FEVER);
}

TEST_F(FeverHud, TimeGaugeDotsSit40ApartAndLightLeftToRightOverSixteenFrames)
{
    FeverTimeGauge& g = put(std::make_unique<FeverTimeGauge>());
    EXPECT_EQ(g.getChildByName("dummy"), nullptr);
    g._set();
    for (int32_t i = 0; i < FeverTimeGauge::DOTS_NUM; ++i)
        EXPECT_FALSE(g.isLit(i));
    for (int32_t step = 0; step < 16; ++step) {
        g.play_loop_setAnime();
        // The halving is in whole numbers, so each dot takes two steps: dot 0 lights on step 0,
        // dot 1 on step 2 and dot 7 on step 14.
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(g.isLit(i), i <= step / 2) << "step " << step << " dot " << i;
    }
    struct Case {
        int32_t value, lit;
    };
    // Each of the 8 dots stands for 360 / 8 = 45 of the maximum, and the value is the part used
    // up. Lit dots are 8 minus the whole part of value / 45: 44 leaves 8, 45 leaves 7, and 359
    // still leaves 1.
    for (Case c : {Case{0, 8}, Case{1, 8}, Case{44, 8}, Case{45, 7}, Case{90, 6}, Case{359, 1}, Case{360, 0}}) {
        g.update(c.value, 360);
        int32_t lit = 0;
        for (int32_t i = 0; i < 8; ++i)
            lit += g.isLit(i);
        EXPECT_EQ(lit, c.lit) << c.value;
        // Dots go out from the right, so the first dot is lit as long as any is.
        EXPECT_EQ(g.isLit(0), c.lit > 0);
    }
    g.update(0, 360);
    // A share of a maximum of 0 cannot be worked out, so the dots from the call before stay lit.
    g.update(10, 0);
    EXPECT_TRUE(g.isLit(7)) << "a maximum of 0 changes nothing";
}

TEST_F(FeverHud, FeverScoreIsLaidOutLikeMoneyInItsOwnColours)
{
    FeverScoreBoard& b = put(std::make_unique<FeverScoreBoard>());
    b.update(999);
    EXPECT_EQ(b._text->text(), "999");
    EXPECT_DOUBLE_EQ(b.coin_mark->x, MoneyText::coinMarkX(97.5, 387, 75));
    b.update(1234);
    EXPECT_EQ(b._text->text(), "1.234 'A'");
    // Stops the test before runs()[3] is read if the text has too few coloured runs.
    ASSERT_GE(b._text->runs().size(), 4u);
    EXPECT_EQ(*b._text->runs()[1].color, 0x99D7F3u);
    EXPECT_EQ(*b._text->runs()[3].color, 0xFFFFFFu);
    // 2e81 is in the 27th thousands unit. The letters A to Z cover 26, so the next name is AA.
    b.update(2e81);
    EXPECT_EQ(b._text->text(), "2.000 'AA'");
}

// The fade-out begins at 1 even when the fade-in was cut short, here after 10 of 36 frames.
// isActive turns false at once, while the picture stays visible until its fade is over.
TEST_F(FeverHud, FeverBackgroundFadesInAndOutOver36Frames)
{
    FeverHaikei& h = put(std::make_unique<FeverHaikei>());
    EXPECT_FALSE(h.visible);
    h._set();
    EXPECT_TRUE(h.isActive());
    EXPECT_DOUBLE_EQ(h.alpha, 0);
    frame(10);
    h._del();
    EXPECT_FALSE(h.isActive());
    EXPECT_DOUBLE_EQ(h.alpha, 1) << "a fade-out starts from 1 whatever the alpha";
    frame(35);
    EXPECT_TRUE(h.visible);
    frame(1);
    EXPECT_DOUBLE_EQ(h.alpha, 0);
    EXPECT_FALSE(h.visible);
    // Shows that a background that has faded out can be used again and reaches full strength after
    // 36 frames.
    h._set();
    frame(36);
    EXPECT_DOUBLE_EQ(h.alpha, 1);
    EXPECT_TRUE(h.visible);
}

// Once fully faded in, the fever background covers the normal one: it hides that and its own
// picture and shows a single picture of the two instead. _del has to undo this before fading out,
// and the change must not be seen on the screen.
TEST_F(FeverHud, FadedInTheFeverBackgroundShowsOnePictureOfItselfOverTheBackgroundLooking)
{
    st().settingHaikeiNo(1);
    GameHaikei& under = put(std::make_unique<GameHaikei>(manager.get()));
    FeverHaikei& h = put(std::make_unique<FeverHaikei>());
    // The normal background is handed over before _set, so it is known when the fade-in ends and
    // the cover takes effect.
    h.setUnder(&under);
    h._set();
    frame(35);
    EXPECT_FALSE(h.isCovering()) << "still fading in";
    EXPECT_TRUE(under.visible);
    frame(1);
    ASSERT_TRUE(h.isCovering());
    EXPECT_FALSE(under.visible) << "the covered background rests undrawn";
    EXPECT_FALSE(h.picture->visible);
    // The first shot is of the single picture. The second is taken right after _del with no frame
    // between, while the fade is still at full strength, so the two can be compared.
    auto covered = shoot("fever_haikei_covered");
    // The fade-out starts from full strength and shows the two apart again: the same screen,
    // within rounding.
    h._del();
    EXPECT_FALSE(h.isCovering());
    EXPECT_TRUE(under.visible);
    EXPECT_TRUE(h.picture->visible);
    auto apart = shoot("fever_haikei_apart");
    int differ = 0, samples = 0;
    // Every 16th pixel both ways gives 70 * 40 = 2800 samples. The three low bytes are compared
    // one by one, and a gap of up to 3 counts as rounding.
    for (int y = 0; y < 1120; y += 16)
        for (int x = 0; x < 640; x += 16) {
            uint32_t a = apart->getPixel32(x, y), b = covered->getPixel32(x, y);
            ++samples;
            for (int sh : {0, 8, 16})
                if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 3) {
                    ++differ;
                    // Leaves the loop over the bytes, so a pixel is counted once however many of
                    // them differ.
                    break;
                }
        }
    EXPECT_EQ(differ, 0) << "of " << samples;
    frame(36);
    EXPECT_FALSE(h.visible);
    EXPECT_TRUE(under.visible);
}

// The two pieces treat a setting out of range differently. The background takes the nearest
// picture, so 7 shows 4 and -1 shows 0, while the button falls back to frame 1. From 0 to 4 the
// button repeats its three frames, so 3 is frame 1 again and 4 is frame 2.
TEST_F(FeverHud, BackgroundAndFinalModeButtonFollowTheSetting)
{
    struct Case {
        int32_t setting, picture, frame;
    };
    for (Case c : {Case{0, 0, 1}, Case{1, 1, 2}, Case{2, 2, 3}, Case{3, 3, 1}, Case{4, 4, 2}, Case{7, 4, 1},
                   Case{-1, 0, 1}}) {
        st().settingHaikeiNo(c.setting);
        // Both pieces are built anew for each case, after the setting is stored, as they take
        // their look from it when they are made.
        GameHaikei h(manager.get());
        EXPECT_EQ(h.shownType(), c.picture) << c.setting;
        KiwamiButton k(manager.get());
        EXPECT_EQ(k.currentFrame(), c.frame) << c.setting;
        EXPECT_FALSE(k.isPlaying());
        EXPECT_FALSE(k.gokou->visible) << "the halo rests until played";
    }
}

// These behaviours come with the library's symbols by name, so layouts that use them need no code
// of their own.
TEST_F(FeverHud, TheLayoutMarksFollowTheEditorsConventions)
{
    rt::SymbolLibrary& lib = ScenePieces::get();
    EXPECT_FALSE(lib.create("LayoutGuide")->visible) << "a guide is never seen";
    auto marker = lib.create("PositionMarker");
    EXPECT_FALSE(marker->visible);
    EXPECT_FALSE(marker->mouseEnabled);
    EXPECT_FALSE(lib.create("PopCloseBtn")->mouseChildren) << "a close button takes the tap as a whole";

    rt::MovieClip& area = put(lib.create("CircleTapArea"), 200, 300);
    EXPECT_TRUE(area.visible);
    // The area is centred on 200, 300. A point 30 units to the right hits it and one 60 units to
    // the right does not.
    EXPECT_EQ(stage->objectUnderPoint(230, 300), &area) << "invisible, yet it takes the pointer";
    EXPECT_NE(stage->objectUnderPoint(260, 300), &area);

    auto holder = std::make_unique<rt::Sprite>();
    rt::Sprite& layout = put(std::move(holder));
    rt::DisplayObject& guide = layout.addChild(lib.instantiate("HaikeiGuide"));
    EXPECT_FALSE(guide.visible);
    // The guide may be destroyed when it leaves its parent, so the plain reference must not be
    // used after the frame. The weak one can still be asked.
    rt::WeakRef<rt::DisplayObject> g(&guide);
    frame();
    EXPECT_TRUE(!g || g->parent() == nullptr) << "the background's guide leaves its parent";
    EXPECT_EQ(layout.numChildren(), 0);
}

TEST_F(FeverHud, AchievementBadgeTurnsOnAndOffOnce)
{
    AchievementBtn& b = put(std::make_unique<AchievementBtn>());
    EXPECT_FALSE(b.notice_mc->visible);
    b.notice_on();
    EXPECT_TRUE(b.notice_mc->visible);
    EXPECT_EQ(b.notice_mc->currentFrame(), 2);
    frame(5);
    // The badge has moved from frame 2 to 7. A second notice_on must let it run on, or repeated
    // calls would keep it at its start.
    b.notice_on();
    EXPECT_EQ(b.notice_mc->currentFrame(), 7) << "a badge already on is not restarted";
    // From 7, 23 frames lead to frame 30, which jumps to 10, so the opening frames are not
    // repeated.
    frame(23);
    EXPECT_EQ(b.notice_mc->currentFrame(), 10) << "frame 30 goes back to 10";
    b.notice_off();
    EXPECT_FALSE(b.notice_mc->visible);
    EXPECT_EQ(b.notice_mc->currentFrame(), 1);
}

// A button takes part only if it is registered and active. The rotation changes what is shown on
// its fourth play_loop, and the buttons are hidden until then.
TEST_F(FeverHud, OfferRotationShowsAnAvailableButtonFromItsFourthStep)
{
    // The buttons are declared before the display that is given them, so they are destroyed after
    // it.
    rt::Sprite fever, festival, stranger;
    RewardBtnDisplay d;
    d.regist(fever);
    d.regist(festival);
    fever.visible = festival.visible = false;
    d.activate(festival);
    d.activate(stranger);
    EXPECT_FALSE(d.isActive(stranger)) << "an unregistered button is ignored";
    d.play_loop();
    d.play_loop();
    d.play_loop();
    EXPECT_FALSE(festival.visible);
    d.play_loop();
    EXPECT_TRUE(festival.visible);
    EXPECT_FALSE(fever.visible);
    // Does two things at once: it hides the button on show and withdraws its offer, so isActive is
    // false as well.
    d.deActivateAll();
    EXPECT_FALSE(festival.visible);
    EXPECT_FALSE(d.isActive(festival));
}

} // namespace
