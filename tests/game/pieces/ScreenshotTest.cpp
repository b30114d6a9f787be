/*
 * Puts pieces on a stage, gives them sample values, lets some frames pass and saves the result as
 * a picture. Each test follows the same path: put, set the state, run frames, shoot, then probe a
 * few points for a colour other than the background. The probes only prove that something was
 * drawn there; how it looks is left to whoever opens the picture. The probe colour has to match
 * the one given to shoot, or an empty stage would count as drawn.
 */
#include "game/support/GamePieceFixture.h"

#include "game/effects/ComboEffectMC.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/KiwamiButton.h"
#include "game/hud/MoneyBoard.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "game/hud/TicketBtn.h"
#include "game/ScenePieces.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GamePieceFixture;

namespace {

// The screen's pieces in their main states, drawn headless into pictures under the temporary
// folder ("nl_game_pieces"); each picture must show the pieces where they were put.
class Screenshot : public GamePieceFixture {
protected:
    // Something other than the background within 8 units of (x, y).
    static bool drawnAt(const rt::BitmapData& shot, int x, int y, uint32_t background)
    {
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                // Clamping lets a probe sit on the edge: for (639, 1119) the samples run over x
                // 631 to 639 and y 1111 to 1119, with the edge pixels read repeatedly.
                int px = std::clamp(x + dx, 0, shot.width() - 1), py = std::clamp(y + dy, 0, shot.height() - 1);
                // Alpha is masked off both sides, so callers may pass 0xFCE9C8 although the
                // picture was filled with 0xFFFCE9C8.
                if ((shot.getPixel32(px, py) & 0xFFFFFF) != (background & 0xFFFFFF))
                    return true;
            }
        return false;
    }
};

TEST_F(Screenshot, BoardsAndButtons)
{
    st().money(0);
    manager->updateChusenRange(14);
    double ys[] = {60, 160, 260, 360};
    // The amounts run from zero through a fraction to a value far beyond any 64-bit integer, so
    // short, cut and very long figures are all drawn.
    double amounts[] = {0, 999, 12345.678, 1.2345e81};
    for (int i = 0; i < 4; ++i)
        put(std::make_unique<MoneyBoard>(), 240, ys[i]).update(amounts[i]);
    put(std::make_unique<ProduceBoard>(), 200, 450).update(1500);
    put(std::make_unique<ProduceBoard>(), 200, 510).update(0);
    RankBoard& r9 = put(std::make_unique<RankBoard>(), 130, 620);
    r9.update(9);
    r9.updateExp(3, 10);
    RankBoard& r42 = put(std::make_unique<RankBoard>(), 390, 620);
    r42.update(42);
    r42.updateExp(7, 10);
    put(std::make_unique<RankBoard>(), 130, 760).update(99);
    NetaShopBtn& shop = put(std::make_unique<NetaShopBtn>(manager.get(), bdm.get()), 390, 780);
    shop.update();
    st().newestSushiNo(96);
    shop.updateInfo();
    // Set after the first shop button's update and before the second's, so the two buttons are
    // updated in different states.
    st().tairyouNokoriCnt(32);
    st().tairyouNetaNo(11);
    NetaShopBtn& fest = put(std::make_unique<NetaShopBtn>(manager.get(), bdm.get()), 540, 780);
    fest.update();
    *st().ticketsNum = {1, 0, 2};
    put(std::make_unique<TicketBtn>(manager.get()), 120, 920)._update();
    AchievementBtn& ach = put(std::make_unique<AchievementBtn>(), 250, 920);
    ach.notice_on();
    put(std::make_unique<KiwamiButton>(manager.get()), 370, 920).gokou->gotoAndPlay(2);
    put(std::make_unique<GachaMachine>(), 520, 960);
    frame(12);
    auto shot = shoot("boards_and_buttons");
    // The first board stands at y 60 and is probed 30 above that, over y 22 to 38.
    EXPECT_TRUE(drawnAt(*shot, 240, 60 - 30, 0xFCE9C8));
    EXPECT_TRUE(drawnAt(*shot, 130, 620, 0xFCE9C8));
    EXPECT_TRUE(drawnAt(*shot, 390, 780, 0xFCE9C8));
}

TEST_F(Screenshot, MoneyAndOneShotEffects)
{
    MoneyEffLayer& money = put(std::make_unique<MoneyEffLayer>());
    // An empty local type stands in for the scene, so this compiles only while _init asks nothing
    // of its argument's members.
    struct {
    } noScene;
    money._init(noScene);
    money.displayIncome(999);
    money.displayIncome2(1234567);
    money.displayPay(2048000);
    money.displayBairitsu(2);
    money.displayFeverBairitsu(32);
    ComboEffectMC& combo = put(std::make_unique<ComboEffectMC>(), 320, 560);
    combo._set(12);
    auto coins = ScenePieces::get().create("CoinEffect");
    rt::MovieClip& coin = put(std::move(coins), 120, 820);
    coin.gotoAndPlay(2);
    WasabiBurstEffect& wasabi = put(std::make_unique<WasabiBurstEffect>(), 500, 820);
    wasabi._start();
    WasabiBurstEffect& waiting = put(std::make_unique<WasabiBurstEffect>(), 500, 1000);
    waiting._set();
    TicketEffect& ticket = put(std::make_unique<TicketEffect>(), 300, 1000);
    ticket._start(100, 1000, 1);
    // The money layer's own loop is called by hand before each stage frame, so all its figures are
    // eight steps on when the picture is taken.
    for (int i = 0; i < 8; ++i) {
        money.play_loop();
        frame();
    }
    auto shot = shoot("money_and_effects");
    EXPECT_TRUE(drawnAt(*shot, 320, 552, 0xFCE9C8));
}

TEST_F(Screenshot, BackgroundsAndFeverHud)
{
    for (int32_t type = 0; type < GameHaikei::TYPE_NUM; ++type) {
        // Without clearing, the background of the previous turn would still lie on the stage and
        // could satisfy the probes for a type that draws nothing.
        stage->removeChildren();
        st().settingHaikeiNo(type);
        put(std::make_unique<GameHaikei>(manager.get()));
        auto shot = shoot("haikei" + std::to_string(type), 0xFF000000);
        EXPECT_TRUE(drawnAt(*shot, 0, 0, 0xFF000000)) << type;
        // Opposite corners are probed, so a background that is too small or shifted leaves black
        // in one of them and fails.
        EXPECT_TRUE(drawnAt(*shot, 639, 1119, 0xFF000000)) << type;
    }
    stage->removeChildren();
    st().settingHaikeiNo(0);
    put(std::make_unique<GameHaikei>(manager.get()));
    FeverHaikei& fever = put(std::make_unique<FeverHaikei>());
    fever._set();
    put(std::make_unique<FeverScoreBoard>(), 320, 120).update(1234);
    FeverTimeGauge& gauge = put(std::make_unique<FeverTimeGauge>(), 320, 220);
    gauge._set();
    // Sixteen steps of the gauge's set animation are run directly, before it is given a value.
    for (int i = 0; i < 16; ++i)
        gauge.play_loop_setAnime();
    gauge.update(100, 360);
    FeverIcon& icon = put(std::make_unique<FeverIcon>(), 100, 360);
    icon._init();
    FeverRewardBtn& again = put(std::make_unique<FeverRewardBtn>(), 260, 360);
    again.visible = true;
    frame(36);
    auto shot = shoot("fever_hud");
    EXPECT_TRUE(drawnAt(*shot, 320, 120, 0xFCE9C8));
}

} // namespace
