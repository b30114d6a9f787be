/*
 * Checks effects that play once and then hide: the combo number, the ticket's flight, the wasabi
 * burst and the coin scatter. They need no layer: the tests put them on the stage and advance them
 * with frame() alone. The ticket and the wasabi announce their end with an event, which the tests
 * count to see that it comes on the right frame and only once per run.
 */
#include "game/support/GamePieceFixture.h"

#include "game/effects/ComboEffectMC.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "game/ScenePieces.h"
#include "platform/Bitmap.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

using gametest::GamePieceFixture;

namespace {

using OneShotEffects = GamePieceFixture;

// Digits are filled from the units up, each showing the frame of its value plus one. For 12 the
// units digit is frame 3 at half a spacing to the right, and the tens digit is frame 2 as far to
// the left.
TEST_F(OneShotEffects, ComboDigitsSitAroundTheCentre)
{
    ComboEffectMC& c = put(std::make_unique<ComboEffectMC>());
    const double k = c.digitKankaku();
    ASSERT_GT(k, 0);
    struct Case {
        int32_t combo;
        std::vector<std::pair<int32_t, double>> shown; // digit frame, x; units first
    };
    // There are three digit slots, so 1000 does not fit and shows no digit at all rather than its
    // last three.
    for (const Case& t : {Case{7, {{8, 0}}}, Case{12, {{3, k / 2}, {2, -k / 2}}}, Case{105, {{6, k}, {1, 0}, {2, -k}}},
                          Case{1000, {}}}) {
        c._set(t.combo);
        for (size_t i = 0; i < 3; ++i) {
            bool on = i < t.shown.size();
            EXPECT_EQ(c.digits[i]->visible, on) << t.combo << " digit " << i;
            if (!on)
                continue;
            EXPECT_EQ(c.digits[i]->currentFrame(), t.shown[i].first) << t.combo;
            EXPECT_DOUBLE_EQ(c.digits[i]->x, t.shown[i].second) << t.combo;
        }
        EXPECT_TRUE(c.visible) << "even an empty pop-up plays";
    }
}

TEST_F(OneShotEffects, AComboLasts48FramesAndANewOneRestartsIt)
{
    ComboEffectMC& c = put(std::make_unique<ComboEffectMC>());
    c._set(3);
    EXPECT_DOUBLE_EQ(c.scaleX, 1.4);
    frame(20);
    c.x = 50;
    c._set(4);
    EXPECT_DOUBLE_EQ(c.alpha, 1);
    // The first run would have ended 28 frames after the restart; the new one has to last its own
    // 48.
    frame(47);
    EXPECT_TRUE(c.isActive());
    frame(1);
    EXPECT_FALSE(c.isActive());
    EXPECT_FALSE(c.visible);
}

// The arguments of _start are the target and the number of the ticket's picture. The place where
// the ticket was put is its resting place.
TEST_F(OneShotEffects, ATicketFliesToTheButtonIn12FramesAndSaysSo)
{
    TicketEffect& t = put(std::make_unique<TicketEffect>(), 100, 900);
    int completes = 0;
    t.addEventListener(TicketEffect::EVENT_COMPLETE, [&](rt::Event&) { ++completes; }, t);
    t._start(500, 80, 2);
    auto* pic = dynamic_cast<rt::Bitmap*>(t._in->getChildAt(0));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->bitmapData, bdm->getTicketBd(2));
    EXPECT_TRUE(t.visible);
    frame(11);
    EXPECT_EQ(completes, 0);
    frame(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.visible);
    EXPECT_FALSE(t.isActive());
    EXPECT_DOUBLE_EQ(t.x, 500);
    EXPECT_DOUBLE_EQ(t.y, 80);
    // The ticket was last at the button, at x 500. Starting again must take it back to 100 before
    // the first frame.
    t._start(500, 80, 0);
    EXPECT_DOUBLE_EQ(t.x, 100) << "every flight leaves from the resting place";
    // _remove during the flight has to drop the landing too, so the 12 frames that follow leave
    // the count at 1.
    t._remove();
    frame(12);
    EXPECT_EQ(completes, 1) << "removed: the landing is not announced";
}

// _set shows the wasabi and holds it on frame 1, and _start sends it to frame 2 and plays. After
// 31 frames it is on 33, and the next one ends the burst.
TEST_F(OneShotEffects, TheWasabiWaitsOnFrame1AndBurstsOverFrames2To34)
{
    WasabiBurstEffect& w = put(std::make_unique<WasabiBurstEffect>(), 200, 600);
    EXPECT_FALSE(w.visible);
    int completes = 0;
    w.addEventListener(WasabiBurstEffect::EVENT_COMPLETE, [&](rt::Event&) { ++completes; }, w);
    w._set();
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.currentFrame(), 1);
    frame(5);
    EXPECT_EQ(w.currentFrame(), 1) << "the waiting wasabi stands still";
    w._start();
    EXPECT_EQ(w.currentFrame(), 2);
    frame(31);
    EXPECT_EQ(w.currentFrame(), 33);
    EXPECT_EQ(completes, 0);
    frame(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(w.visible);
    EXPECT_FALSE(w.isActive());
    // After the end the clip is back on its waiting frame, so a later _start works without another
    // _set.
    EXPECT_EQ(w.currentFrame(), 1);
    w._start();
    frame(10);
    w._start();
    EXPECT_EQ(w.currentFrame(), 2) << "a burst restarts from frame 2";
}

// The clip hides itself on frame 1 and shows itself from frame 2, with no code around it.
TEST_F(OneShotEffects, TheCoinScatterRestsHiddenAndPlaysOnceFromFrame2)
{
    auto clip = ScenePieces::get().create("CoinEffect");
    rt::MovieClip& c = put(std::move(clip), 80, 700);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.currentFrame(), 1);
    c.gotoAndPlay(2);
    EXPECT_TRUE(c.visible);
    // From frame 2 it takes two frames fewer than the total to reach the last one. The next frame
    // wraps to 1, where the clip must stop.
    frame(c.totalFrames() - 2);
    EXPECT_EQ(c.currentFrame(), c.totalFrames());
    frame(1);
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_FALSE(c.visible);
    frame(3);
    EXPECT_EQ(c.currentFrame(), 1) << "it plays once";
}

} // namespace
