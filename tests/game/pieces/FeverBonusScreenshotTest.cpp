/*
 * Puts the gacha machine, the fever pieces, the banners and the flying grains side by side in
 * chosen states and draws each group into one picture. The pieces in a group share one saved
 * state, so it is written anew before each of them is set up. Animations are then driven by frames
 * or by the pieces' own loop methods to a moment worth showing. The few checks cover what must be
 * visible at that moment; the rest is left to the eye.
 */
#include "game/support/GamePieceFixture.h"

#include "game/ScenePieces.h"
#include "game/effects/KomeEffect.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/fever/SphereGauge.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/RankBoard.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

using gametest::GamePieceFixture;

namespace {

// The gacha machine, the fever HUD, the grains and the banners in their main states, drawn
// headless into pictures under the temporary folder ("nl_game_pieces").
class FeverBonusScreenshot : public GamePieceFixture {
protected:
    static int differs(const rt::BitmapData& a, const rt::BitmapData& b, int x0, int y0, int w, int h)
    {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += a.getPixel32(x, y) != b.getPixel32(x, y);
        return n;
    }
    // The state is written before the machine is made, because updateMode() reads it. The single
    // play_loop() brings the wait gauge up to date, so it can be seen in the picture without
    // running a scene.
    GachaMachine& machine(double x, double y, int32_t points, int32_t ren, int32_t premium, double sinceRen)
    {
        st().gachaPoint(points);
        st().gachaRenNokori(ren);
        st().gachaPremiumNokori(premium);
        st().lastGachaRenTime(Main::gameTime() - sinceRen);
        GachaMachine& m = put(std::make_unique<GachaMachine>(manager.get()), x, y);
        m.updateMode();
        m.play_loop();
        return m;
    }
};

TEST_F(FeverBonusScreenshot, GachaMachineInEveryMode)
{
    // The background goes in first, so that the machines lie over it.
    put(std::make_unique<GameHaikei>(manager.get()));
    machine(120, 200, 12, 0, 0, 600000);            // normal: the balloon with 2 draws
    machine(320, 200, 3, 0, 0, 100000);             // normal: preparing, the wait gauge
    machine(520, 200, 0, 3, 0, 0);                  // three free draws
    machine(120, 520, 0, 0, 2, 0);                  // two premium draws
    // Gives a sushi prize toppings to choose from, should the draws below come out that way.
    st().newestNetaNo(20);
    GachaMachine& opened = machine(520, 520, 5, 0, 0, 600000);
    // The two draws start 30 frames apart. At the picture this machine is 50 frames in, after the
    // capsule opens at 45 and before the prize leaves at 74; the other is 20 frames in, with its
    // capsule out since frame 8 but still closed.
    opened.gacha();
    frame(30);
    GachaMachine& drawing = machine(320, 520, 5, 0, 0, 600000);
    drawing.gacha();
    // The one at 320 shows its capsule rising; the one at 520 its prize.
    frame(20);
    auto shot = shoot("gacha_modes");
    EXPECT_TRUE(opened.item_container->visible);
    EXPECT_TRUE(opened.hikari->visible);
    EXPECT_GT(shot->width(), 0);
}

// Each icon runs _init() before the state is written for the next, which lets one picture hold
// four different situations. The first two differ in the time since the last fever, 30 and 45
// minutes; the last two share a time of 0 and differ only in the lane, which is filled for one and
// empty for the other.
TEST_F(FeverBonusScreenshot, FeverIconChargingReadyAndBarred)
{
    put(std::make_unique<GameHaikei>(manager.get()));
    st().lastFeverTime(Main::gameTime() - 30 * 60 * 1000);
    FeverIcon& charging = put(std::make_unique<FeverIcon>(manager.get()), 120, 200);
    charging._init();
    st().lastFeverTime(Main::gameTime() - 45 * 60 * 1000);
    put(std::make_unique<FeverIcon>(manager.get()), 320, 200)._init();
    st().lastFeverTime(0);
    statetest::fillLane(st(), {5});
    put(std::make_unique<FeverIcon>(manager.get()), 520, 200)._init();
    statetest::fillLane(st(), {});
    put(std::make_unique<FeverIcon>(manager.get()), 120, 420)._init();
    frame(12);
    auto before = shoot("fever_icons");
    // Still true after the state was rewritten for the other icons.
    EXPECT_TRUE(charging.gauge->visible);
}

TEST_F(FeverBonusScreenshot, FeverScreenBannersAndOffers)
{
    put(std::make_unique<GameHaikei>(manager.get()));
    put(std::make_unique<FeverHaikei>())._set();
    put(std::make_unique<FeverScoreBoard>(), 320, 56).update(123456.789);
    FeverTimeGauge& g = put(std::make_unique<FeverTimeGauge>(), 320, 118);
    g._set();
    // The gauge's animation is stepped by its own method, 16 times here, and not by frame(). The
    // figures 130 of 360 are set afterwards.
    for (int i = 0; i < 16; ++i)
        g.play_loop_setAnime();
    g.update(130, 360);
    rt::MovieClip& standby = put(ScenePieces::get().create("FeverStartTitle"), 320, 330);
    standby.visible = true;
    rt::MovieClip& start = put(ScenePieces::get().create("FeverStartTitle2"), 320, 560);
    start.gotoAndPlay(2);
    rt::MovieClip& end = put(ScenePieces::get().create("FeverEndTitle"), 320, 760);
    end.gotoAndPlay(2);
    FeverRewardBtn& again = put(std::make_unique<FeverRewardBtn>(), 120, 960);
    rt::MovieClip& festival = put(ScenePieces::get().create("GameSceneTairyousaiBtn"), 320, 960);
    RewardBtnDisplay offers;
    // Both buttons are registered before they are activated.
    offers.regist(again);
    offers.regist(festival);
    offers.activate(again);
    offers.activate(festival);
    // The display needs its own loop step beside each frame to bring the offers in.
    for (int i = 0; i < 10; ++i) {
        offers.play_loop();
        frame();
    }
    frame(30);
    auto shot = shoot("fever_screen");
    // 10 + 30 = 40 frames after both banners started at frame 2, the end banner is at frame 15 and
    // still shown.
    EXPECT_EQ(end.currentFrame(), 15);
    EXPECT_TRUE(end.visible);
    EXPECT_FALSE(start.visible) << "the start banner has played and rests";
}

TEST_F(FeverBonusScreenshot, GrainsFlyingToTheRankBoard)
{
    put(std::make_unique<GameHaikei>(manager.get()));
    RankBoard& board = put(std::make_unique<RankBoard>(), 128, 140);
    board.update(12);
    board.updateExp(4, 10);
    // The layer needs only these two members from a scene, so a small local struct can take the
    // place of the whole game. updateRankBoard() does nothing, which leaves the rank set above
    // unchanged.
    struct Scene {
        RankBoard* rank_board;
        void updateRankBoard() {}
    } scene{&board};
    KomeEffectLayer& layer = put(std::make_unique<KomeEffectLayer>());
    layer._init(scene);
    layer._start({320, 900}, {220, 150});
    for (int i = 0; i < 8; ++i)
        layer.play_loop();
    // A second burst from another point, with the same second position. At the picture the first
    // burst has had 8 + 6 = 14 steps and this one 6, so grains are seen at different stages of the
    // flight.
    layer._start({500, 700}, {220, 150});
    for (int i = 0; i < 6; ++i)
        layer.play_loop();
    auto shot = shoot("grains");
    // More than ten grains must still be in flight, or the picture would show little.
    EXPECT_GT(layer.effects().activeOf(typeid(KomeEffect)).size(), 10u);
}

} // namespace
