#include "GameSceneFixture.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/Shari.h"

using namespace gametest;

namespace {

// A newcomer's first minutes, played as a player would through the pointer alone: the title's
// start button, the tutorial, merges, plates to the lane, a rank-up, a short and a long absence
// and the bin.
class NewcomerRun : public GameSceneFixture {
protected:
    Base& board() { return *scene().base; }
    int cell(int i) { return board().gridSushiNo(i); }
    rt::Point cellAt(int i) { return originOf(*board().getSushi(i)); }
    bool inGame() { return !started.empty() && started.back() == "GameScene" && main->sceneController->currentSceneObject(); }

    void startFromTitle()
    {
        runUntil([this] { return !started.empty() && started.back() == "TitleScene"; });
        waitCurtain();
        tap({320, 560});
        runUntil([this] { return started.back() == "GameScene" && main->sceneController->isStarted(); });
        waitCurtain();
    }
    // The open popup in front, answered with OK; false when none is open.
    bool answerOpenPopup()
    {
        for (auto& c : scene().children())
            if (auto* p = dynamic_cast<PopUp*>(c.get()); p && p->stat == PopUp::STAT_OPENED) {
                answer(*p);
                if (!inGame() || !main->sceneController->isStarted()) {
                    runUntil([this] { return inGame() && main->sceneController->isStarted(); });
                    waitCurtain();
                }
                return true;
            }
        return false;
    }
    // Answers every notice until the player may act again.
    void answerAllPopups()
    {
        runUntil([this] {
            if (answerOpenPopup())
                return false;
            return !popups().isExistYoyaku(0) && !popups().isExistYoyaku(1) && scene().canMouseEvent();
        }, 2000);
    }
    // One move of a player who tops rice, merges equal sushi and sends single sushi to the lane.
    void playAMove()
    {
        if (answerOpenPopup() || !scene().canMouseEvent()) {
            frame();
            return;
        }
        int used = board().usedCells();
        for (int i = 0; i < used; ++i)
            if (cell(i) == 0) {
                tap(originOf(*board().getShari(i)));
                frames(8);
                return;
            }
        for (int i = 0; i < used; ++i)
            for (int j = i + 1; j < used; ++j)
                if (cell(i) > 0 && cell(i) == cell(j)) {
                    drag(cellAt(i), cellAt(j));
                    return;
                }
        for (int i = 0; i < used; ++i)
            if (cell(i) > 0) {
                drag(cellAt(i), originOf(*scene().plateStock));
                frames(12);
                return;
            }
        frames(12);
    }
    int32_t onLane()
    {
        int32_t n = 0;
        for (int32_t s : *st().sushisAtLane)
            n += s > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(NewcomerRun, TheFirstMinutesOfANewPlayer)
{
    boot();
    startFromTitle();
    EXPECT_EQ(st().tutoCount(), 0u);
    EXPECT_EQ(st().rank(), 1);

    // The tutorial: rice 0, rice 1, the merge, its notice, the sushi to the stock and the lane.
    tap(originOf(*board().getShari(0)));
    frames(8);
    tap(originOf(*board().getShari(1)));
    frames(8);
    ASSERT_EQ(cell(0), 1);
    ASSERT_EQ(cell(1), 1);
    drag(cellAt(0), cellAt(1));
    ASSERT_EQ(cell(1), 2);
    answer(waitOpen<SushiReleasePop>());
    ASSERT_TRUE(st().tutoCount() & GameScene::TUTO_RELEASE);
    drag(cellAt(1), originOf(*scene().plateStock));
    runUntil([this] { return onLane() == 1; });
    EXPECT_TRUE(st().tutoCount() & GameScene::TUTO_LANE);

    // The dispenser now fills the board; play on until the tutorial ends and rank 2 arrives.
    bool rankupSeen = false;
    for (int move = 0; move < 400 && !(rankupSeen && st().tutoCount() == GameScene::TUTO_COMPLETE); ++move) {
        if (popups().isActive_Pop<RankupPop>()) {
            EXPECT_EQ(scene().rankupPop->rankNo, 2);
            rankupSeen = true;
        }
        playAMove();
    }
    EXPECT_TRUE(rankupSeen);
    EXPECT_EQ(st().tutoCount(), GameScene::TUTO_COMPLETE);
    EXPECT_GE(st().rank(), 2);
    answerAllPopups();

    // The lane cashes in as it turns.
    double money = st().money();
    frames(24 * 31);
    EXPECT_GT(st().money(), money);

    // A short absence is paid at once, without a popup and without a new scene.
    size_t scenes = started.size();
    money = st().money();
    rt::Application::instance().notifyDeactivate();
    clock.advance(40 * 1000);
    rt::Application::instance().notifyActivate();
    frame();
    EXPECT_GT(st().money(), money);
    EXPECT_FALSE(popups().isActive_Pop<HouchiGetMoneyPop>());
    EXPECT_EQ(started.size(), scenes);

    // Two hours away: back on the title, and the game pays them through the idle earnings.
    rt::Application::instance().notifyDeactivate();
    clock.advance(2 * 3600 * 1000.0);
    rt::Application::instance().notifyActivate();
    startFromTitle();
    EXPECT_EQ(started.size(), scenes + 2);
    // Notices the lane made meanwhile (a new sushi, a money unit) are answered first.
    auto* idlePop = popups().getPopUp<HouchiGetMoneyPop>();
    ASSERT_TRUE(idlePop->_isActive());
    for (int i = 0; i < 10 && idlePop->stat != PopUp::STAT_OPENED; ++i) {
        PopUp* front = popups().findFront();
        if (front && front != idlePop && front->stat == PopUp::STAT_OPENED)
            answer(*front);
        else
            frames(6);
    }
    auto& idle = waitOpen<HouchiGetMoneyPop>();
    money = st().money();
    double paid = idle.money();
    EXPECT_GT(paid, 0);
    answer(idle);
    EXPECT_DOUBLE_EQ(st().money(), money + paid);
    answerAllPopups();

    // The bin, shown from rank 2, throws a lane plate away and gives it back.
    ASSERT_TRUE(scene().gomibako->visible);
    Lane& lane = *scene().lane;
    int at = -1;
    for (int i = 0; i < Lane::ROTATIONS_NUM_MAX && at < 0; ++i) {
        int32_t n = lane.sushiNos[static_cast<size_t>(i)];
        if (n > 0 && n < st().newestSushiNo())
            at = i;
    }
    ASSERT_GE(at, 0);
    int32_t plates = onLane();
    int32_t points = st().gachaPoint();

    drag(originOf(*lane.rotations[static_cast<size_t>(at)]), originOf(*scene().gomibako));
    EXPECT_EQ(onLane(), plates - 1);
    EXPECT_EQ(st().gachaPoint(), points + 1);
    tap(centreOf(*scene().gomibako->tap_area));
    EXPECT_EQ(onLane(), plates);
    EXPECT_EQ(st().gachaPoint(), points);
}

} // namespace
