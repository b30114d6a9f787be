#include "GameSceneFixture.h"

#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"

using namespace gametest;

namespace {

// A game at rank 5 with a sushi on every lane slot, past every first-time notice.
class PopupPresses : public GameSceneFixture {
protected:
    GameScene& fullLane(const std::function<void(States&)>& more = {})
    {
        return enterGame([&](States& s) {
            s.tutoCount(GameScene::TUTO_COMPLETE);
            s.rank(5);
            s.newestSushiNo(10);
            s.newestNetaNo(3);
            s.gachaInitPopDispFlg(1);
            s.feverInitPopDispFlg(1);
            s.tanniInitPopDispFlg(1);
            s.reviewedFlg(1);
            s.endDispFlg(1);
            for (size_t i = 0; i < 18; ++i) {
                (*s.sushisAtLane)[i] = 1 + static_cast<int32_t>(i % 2);
                (*s.platesAtLane)[i] = 0;
            }
            if (more)
                more(s);
        });
    }
    // The lane slot holding a sushi that a press at this stage point would pick up, or -1.
    int32_t laneSlotUnder(GameScene& s, rt::Point p)
    {
        rt::Point l = s.lane->globalToLocal(p);
        int32_t slot = s.lane->getHitRotatesIndex(static_cast<int32_t>(l.x), static_cast<int32_t>(l.y));
        return slot >= 0 && s.lane->sushiNos[static_cast<size_t>(slot)] > 0 ? slot : -1;
    }
};

} // namespace

// The notices whose closing reloads the scene: their close button lies over the lane, and the
// new scene used to take the pointer the close left there for a press on a plate, holding it
// with no finger down until the next press while the lane stood still.
TEST_F(PopupPresses, ANoticeClosedOverTheLaneLeavesNoPlateInTheHandOfTheReloadedScene)
{
    struct Case {
        const char* what;
        std::function<PopUp&(GameScene&)> open;
    };
    const Case cases[] = {
        {"the money-unit notice",
         [this](GameScene& s) -> PopUp& {
             s.addMoney(1);
             return waitOpen<TanniPop>();
         }},
        {"the money-unit explanation",
         [this](GameScene&) -> PopUp& {
             popups().openPopUp<TanniInitPop>();
             return waitOpen<TanniInitPop>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene& before = fullLane([](States& s) { s.money(999); });
        auto& pop = dynamic_cast<GamePop&>(c.open(before));
        rt::DisplayObject* close = pop.findPart("close_btn");
        ASSERT_NE(close, nullptr);
        runUntil([&] { return close->visible; });
        rt::Point at = centreOf(*close);
        ASSERT_GE(laneSlotUnder(before, at), 0) << "the close button lies over a plate";

        size_t scenes = started.size();
        down(at);
        frames(2);
        up(at);
        runUntil([&] { return started.size() == scenes + 1; });
        waitCurtain();
        GameScene& after = scene();
        ASSERT_NE(&after, &before);
        double money = st().money();
        // Longer than the 15 s hold the achievement asks for.
        int held = 0;
        for (int i = 0; i < 24 * 17; ++i) {
            frame();
            held += after.dragContainer().isActive();
        }
        EXPECT_EQ(held, 0) << "frames with a plate in the hand";
        EXPECT_GT(st().money(), money) << "the lane turns and pays";
        EXPECT_LT(st().log_dragFramesMax(), 24u);
        EXPECT_FALSE(main->stm->isReleasedAchievement(0)) << "Steady Hands";
    }
}
