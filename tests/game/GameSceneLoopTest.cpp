#include "GameSceneFixture.h"

#include "game/hud/KiwamiButton.h"
#include "game/hud/NetaShopBtn.h"
#include "lane/Lane.h"

using namespace gametest;

namespace {

class GameSceneLoop : public GameSceneFixture {
protected:
    GameScene& calmGame(const std::function<void(States&)>& more = {})
    {
        return enterGame([&](States& s) {
            s.tutoCount(GameScene::TUTO_COMPLETE);
            s.rank(1);
            s.gachaInitPopDispFlg(1);
            s.feverInitPopDispFlg(1);
            if (more)
                more(s);
        });
    }
    bool rankupActive() { return popups().isActive_Pop<RankupPop>(); }
};

TEST_F(GameSceneLoop, TheFirstFrameOfEveryNewSceneSavesTheTimeAndThenOnlyAfterMoreThanASecond)
{
    boot();
    enterGame([](States& s) { s.lastLaneDeactiveTime(0); }, false);
    std::vector<int> saveFrames;
    double last = st().lastLaneDeactiveTime();
    EXPECT_EQ(last, 0);
    for (int f = 1; f <= 80; ++f) {
        frame();
        if (st().lastLaneDeactiveTime() != last) {
            saveFrames.push_back(f);
            last = st().lastLaneDeactiveTime();
        }
    }
    // The scene's first frame saves; 24 frames make exactly 1000 ms, which is not more than a
    // second, so then every 25th frame does.
    EXPECT_EQ(saveFrames, (std::vector<int>{1, 26, 51, 76}));

    // A scene reload starts afresh: its first frame saves at once, whatever the old one did.
    main->sceneController->toScene(GameScene::sceneClass());
    double before = st().lastLaneDeactiveTime();
    runUntil([this] { return main->sceneController->isStarted(); });
    frame();
    EXPECT_NE(st().lastLaneDeactiveTime(), before);
}

TEST_F(GameSceneLoop, ARankUpWaitsItsLagBlocksInputAndOpensInTheFrameAfter)
{
    GameScene& s = calmGame([](States& st) { st.exp(30); });
    s.addExp(10);
    EXPECT_EQ(st().rank(), 2);
    EXPECT_EQ(st().exp(), 0);
    EXPECT_EQ(s.rankupDispYoyakuArray(), std::deque<int32_t>{2});
    // Frame 1 starts the lag; its end, 48 steps later, makes the popup due; the popup is
    // reserved and opened in the frame after that one.
    frame();
    EXPECT_FALSE(s.canMouseEvent());
    frames(48);
    EXPECT_TRUE(s.rankupDispYoyakuFlg());
    EXPECT_FALSE(rankupActive());
    frame();
    EXPECT_TRUE(rankupActive());
    EXPECT_EQ(s.rankupPop->rankNo, 2);
    EXPECT_FALSE(s.canMouseEvent());
}

TEST_F(GameSceneLoop, TwoRanksReachedTogetherShowOneAfterTheOtherEachAfterItsLag)
{
    GameScene& s = calmGame([](States& st) { st.exp(30); });
    s.addExp(250); // rank 1 -> 2, 210 left, which rank 2 (240) does not reach
    EXPECT_EQ(st().rank(), 2);
    s.addExp(30); // 240: rank 3
    EXPECT_EQ(st().rank(), 3);
    EXPECT_EQ(s.rankupDispYoyakuArray(), (std::deque<int32_t>{2, 3}));
    frames(50);
    ASSERT_TRUE(rankupActive());
    EXPECT_EQ(s.rankupPop->rankNo, 2);
    // The second lag starts at once; its rank is handed over while the first popup is open and
    // waits in the notification queue.
    frames(50);
    EXPECT_EQ(s.rankupPop->rankNo, 3);
    EXPECT_TRUE(popups().isExistYoyaku(1));
    // Closing the first makes way for the second at once: the same popup opens afresh.
    closeWithButton(*s.rankupPop);
    runUntil([&] { return s.rankupPop->stat == PopUp::STAT_OPENED; });
    EXPECT_FALSE(popups().isExistYoyaku(1));
    EXPECT_EQ(s.rankupPop->rankNo, 3);
    // The last of the series refreshes the screen (in place: the newest sushi is below 3).
    size_t scenes = started.size();
    answer(*s.rankupPop);
    EXPECT_EQ(started.size(), scenes);
    EXPECT_TRUE(s.canMouseEvent());
}

TEST_F(GameSceneLoop, EveryCounterAndEveryOpenPopupClosesTheInputGate)
{
    GameScene& s = calmGame();
    EXPECT_TRUE(s.canMouseEvent());
    for (FrameCounter* c : {&s.dispLagFrameCounter, &s.shariHoudaiStartCounter, &s.fillStartCounter,
                            &s.rarePlateStartCounter}) {
        c->_start(3);
        EXPECT_FALSE(s.canMouseEvent());
        c->_end();
        EXPECT_TRUE(s.canMouseEvent());
    }
    popups().openPopUp<HelpPop>();
    EXPECT_FALSE(s.canMouseEvent());
    answer(waitOpen<HelpPop>());
    EXPECT_TRUE(s.canMouseEvent());
    popups().openPopUp<RankupPop>();
    EXPECT_FALSE(s.canMouseEvent());
}

TEST_F(GameSceneLoop, APressWhileAPopupIsOpenIsLost)
{
    GameScene& s = calmGame();
    popups().openPopUp<HelpPop>();
    frames(3);
    tap(centreOf(*s.neta_btn));
    answer(waitOpen<HelpPop>());
    frames(3);
    EXPECT_FALSE(popups().isActive_Pop<NetaShopPop>());
    // Afterwards the same press opens the shop and slides the top of the screen away.
    tap(centreOf(*s.neta_btn));
    EXPECT_TRUE(popups().isActive_Pop<NetaShopPop>());
    frames(8);
    EXPECT_EQ(s.lanePanelized->stat(), ClipsPanelize::STAT_CLOSED);
    EXPECT_EQ(s.lanePanelized2->stat(), ClipsPanelize::STAT_CLOSED);
    EXPECT_EQ(s.lanePanelized3->stat(), ClipsPanelize::STAT_CLOSED);
    answer(waitOpen<NetaShopPop>());
    EXPECT_EQ(s.lanePanelized->stat(), ClipsPanelize::STAT_OPENED);
}

TEST_F(GameSceneLoop, TheFinalModeButtonLeavesForTheFinalModeScene)
{
    GameScene& s = calmGame([](States& st) { st.gameMode(Pro::GAMEMODE_KIWAMI); });
    ASSERT_TRUE(s.kiwami_btn->visible);
    tap(centreOf(*s.kiwami_btn));
    EXPECT_FALSE(s.isFrameHandlerAttached());
    runUntil([this] { return started.back() == "KiwamiScene"; });
}

TEST_F(GameSceneLoop, TheHudHidesTheSmallHelpButtonAndTheFinalModeButtonInTheNormalMode)
{
    GameScene& s = calmGame();
    for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
             s.setting_btn, s.help_btn_L, s.jisha_btn, s.neta_btn})
        EXPECT_TRUE(o->visible) << o->name;
    EXPECT_FALSE(s.help_btn_S->visible);
    EXPECT_FALSE(s.kiwami_btn->visible);
    for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{s.feverStart_mc, s.feverEnd_mc, s.feverScoreHaikei})
        EXPECT_FALSE(o->visible) << o->name;
}

} // namespace
