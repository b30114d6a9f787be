#include "game/support/BonusSceneFixture.h"

#include "game/effects/BairitsuEffects.h"
#include "game/effects/ComboEffectMC.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/TicketEffect.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/gacha/GachaMachine.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/pieces/Shari.h"

#include <cmath>
#include <numbers>

using namespace gametest;

namespace {

// The effects the scene starts from inside a frame (its frame step, the lane's, a clip's end),
// timed from the frame that starts them to the frame that ends them.
class EffectLengths : public BonusSceneFixture {
protected:
    // The gacha's next draw: prize value v of 103.
    void nextDraw(int32_t v)
    {
        rt::setRandom(&scripted);
        scripted.values = {(v - 0.5) / 103, 0.5 / 3, 0};
    }
    // A tap whose press and release come in the next frame.
    void queueTap(const rt::DisplayObject& o)
    {
        rt::Point p = middleOf(o);
        stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
        stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y);
    }
    // The pooled effect of type T in the money layer that runs, if any.
    template <class T>
    T* runningIn(MoneyEffLayer& layer)
    {
        for (int i = 0; i < layer.numChildren(); ++i)
            if (auto* e = dynamic_cast<T*>(layer.getChildAt(i)); e && e->isActive())
                return e;
        return nullptr;
    }
    // A finger going round the lane, ten degrees a frame, until `done`.
    void swipeLaneUntil(const std::function<bool()>& done)
    {
        Lane& lane = *scene().lane;
        auto at = [&](double degrees) {
            double a = degrees * std::numbers::pi / 180;
            return lane.localToGlobal({250 * std::cos(a), 250 * std::sin(a)});
        };
        double degrees = 90;
        rt::Point p = at(degrees);
        stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
        for (int f = 0; f < 1200 && !done(); ++f) {
            degrees += 10;
            p = at(degrees);
            stage->queuePointer(rt::Stage::PointerAction::Move, p.x, p.y);
            frame();
        }
        ASSERT_TRUE(done()) << "the swipe never got there";
    }
};

TEST_F(EffectLengths, EffectsStartedInAFrameRunTheirWholeLength)
{
    struct Case {
        const char* name;
        std::function<void(States&)> prepare;
        // Leads the scene to the effect; returns once the frame just run has started i
        std::function<void(GameScene&)> start;
        std::function<bool(GameScene&)> over;
        int frames;
    };
    // The pooled pop-up being timed: the first one to start (no running pop-up is restarted).
    rt::WeakRef<Effect> popUp;
    auto popUpOver = [&](GameScene&) { return !popUp || !popUp->isActive(); };
    const std::vector<Case> cases{
        {"ticket flight",
         [](States& st) { st.gachaRenNokori(1); },
         [this](GameScene& s) {
             nextDraw(12); // the fill ticket
             press(*s.gachaMachine->tap_area);
             rt::setRandom(&random);
             framesUntil([&] { return s.ticket_eff->isActive(); });
         },
         [](GameScene& s) { return !s.ticket_eff->isActive(); }, 12},
        {"merge combo",
         [](States& st) {
             st.newestSushiNo(10); // no new-sushi notice from the chain
             statetest::fillLane(st, {0, 0, 0, 5, 0, 6});
         },
         [this](GameScene& s) {
             ASSERT_TRUE(s.lane->addPlate(5, 0, 4)); // 5, 5, 6: a chain of two steps, one combo
             framesUntil([&] { return s.comboEff_mc->isActive(); });
         },
         [](GameScene& s) { return !s.comboEff_mc->isActive(); }, 48},
        {"topping flight, from the tap to the landing",
         [](States& st) { (*st.sushisAtBase)[0] = 0; },
         [this](GameScene& s) {
             rt::Point p = middleOf(*s.base->getShari(0));
             stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
             framesUntil([&] { return s.base->gridSushiNo(0) > 0; }); // the frame the tap is taken in
             ASSERT_TRUE(s.base->getShari(0)->visible) << "the rice shows while the topping flies";
             stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y);
         },
         [](GameScene& s) { return !s.base->getShari(0)->visible; }, 6},
        {"plate multiplier pop-up",
         [](States& st) {
             statetest::fillLane(st, {5});
             (*st.platesAtLane)[0] = 1; // a rare plate
             (*st.platesRarePutTimeAtLane)[0] = st.lastLaneDeactiveTime();
         },
         [this, &popUp](GameScene& s) {
             framesUntil([&] { return runningIn<PlateBairitsuEffect>(*s.moneyEffLayer) != nullptr; });
             popUp = rt::WeakRef<Effect>(runningIn<PlateBairitsuEffect>(*s.moneyEffLayer));
         },
         popUpOver, 48},
        {"fever multiplier pop-up",
         {},
         [this, &popUp](GameScene& s) {
             queueTap(*s.fever_icon->btn);
             runUntil([&] { return s.feverStat() == GameScene::FEVER_STAT_STANDBY; });
             swipeLaneUntil([&] { return runningIn<FeverBairitsuEffect>(*s.moneyEffLayer) != nullptr; });
             popUp = rt::WeakRef<Effect>(runningIn<FeverBairitsuEffect>(*s.moneyEffLayer));
             stage->queuePointer(rt::Stage::PointerAction::Up, 0, 0);
         },
         popUpOver, 48},
        {"fever background fade-in",
         {},
         [this](GameScene& s) {
             queueTap(*s.fever_icon->btn);
             framesUntil([&] { return s.fever_haikei->isActive(); });
             ASSERT_DOUBLE_EQ(s.fever_haikei->alpha, 0);
         },
         [](GameScene& s) { return s.fever_haikei->alpha == 1; }, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popUp.reset();
        GameScene& s = calmGame([&](States& st) {
            st.newestSushiNo(4);
            st.newestNetaNo(4);
            *st.ticketsNum = {0, 0, 0};
            if (c.prepare)
                c.prepare(st);
        });
        frame();
        c.start(s);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(c.over(s));
        EXPECT_EQ(framesUntil([&] { return c.over(s); }), c.frames);
    }
}

} // namespace
