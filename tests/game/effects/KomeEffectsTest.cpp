#include "game/support/GamePieceFixture.h"

#include "game/effects/KiwamiSushiEffectLayer.h"
#include "game/effects/KomeCarrier.h"
#include "game/effects/KomeEffect.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/effects/KomeEffectLayer2.h"
#include "game/hud/RankBoard.h"

#include <gtest/gtest.h>

#include <cmath>

using gametest::GamePieceFixture;

namespace {

// The draw that makes xGetRandom(min, max) give v.
double draw(int32_t min, int32_t max, int32_t v) { return (v - min + 0.5) / (max - min + 1); }

struct GrainEffects : GamePieceFixture {
    statetest::ScriptedRandom random;
    void SetUp() override
    {
        GamePieceFixture::SetUp();
        rt::setRandom(&random);
    }
    template <class T>
    int32_t active(EffectManager& m)
    {
        return static_cast<int32_t>(m.getActiveEffects<T>().size());
    }
};

TEST_F(GrainEffects, AGrainLivesByItsStartSpeedAndTakesNoOtherDirection)
{
    struct Case {
        int32_t speed;
        int32_t steps;
    };
    for (Case c : {Case{4, 34}, Case{5, 39}, Case{6, 42}, Case{7, 45}}) {
        KomeEffect& k = put(std::make_unique<KomeEffect>());
        random.values = {draw(1, 360, 90), draw(4, 7, c.speed)};
        k._set(90);
        ASSERT_TRUE(k.isActive());
        EXPECT_EQ(k.startSpeed(), c.speed);
        EXPECT_DOUBLE_EQ(k.rotation, 90);
        EXPECT_NEAR(k.vy(), c.speed, 1e-9) << "90 degrees is straight down the screen";
        int32_t steps = 0;
        while (k.isActive() && steps < 100) {
            k.play_loop();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "speed " << c.speed;
        EXPECT_FALSE(k.visible);
    }
    KomeEffect& k = put(std::make_unique<KomeEffect>());
    for (std::any bad : {std::any{0}, std::any{12.5}, std::any{std::string("90")}, std::any{}}) {
        k._set(bad);
        EXPECT_FALSE(k.isActive());
    }
}

TEST_F(GrainEffects, ACarrierMovesWholeStepsAndEndsOnTheStepAfter)
{
    struct Case {
        rt::Point to;
        int32_t limit;
    };
    // 600 units at 30 a step: 20 moves and the end on the 21st, short of the target by less
    // than a step; a carrier aimed at its start ends on its first step without moving.
    for (Case c : {Case{{700, 100}, 20}, Case{{100, 100}, 0}, Case{{100, 1015}, 30}}) {
        int arrivals = 0;
        ExpGetEffect e(ExpGetEffect::ArrivalHandler([&](ExpGetEffect&) { ++arrivals; }));
        e.x = 100;
        e.y = 100;
        e._set(c.to);
        EXPECT_FALSE(e.visible) << "a carrier is never drawn";
        EXPECT_EQ(e.stepLimit(), c.limit);
        int32_t steps = 0;
        while (e.isActive() && steps < 100) {
            e.play_loop();
            ++steps;
        }
        EXPECT_EQ(steps, c.limit + 1);
        EXPECT_EQ(arrivals, 1);
        double left = std::hypot(c.to.x - e.x, c.to.y - e.y);
        EXPECT_LT(left, ExpGetEffect::SPEED_TO_TARGET);
    }
    ExpGetEffect e;
    e._set(std::any{42});
    EXPECT_FALSE(e.isActive()) << "a carrier needs a target point";
}

TEST_F(GrainEffects, TheMainGameSwarmRedrawsTheRankBoardOnArrivalAfterThreeBursts)
{
    RankBoard& board = put(std::make_unique<RankBoard>(), 500, 80);
    struct Scene {
        RankBoard* rank_board;
        int updates = 0;
        void updateRankBoard() { ++updates; }
    } scene{&board};
    KomeEffectLayer& layer = put(std::make_unique<KomeEffectLayer>());
    layer._init(scene);
    board.expand_loop();
    layer._start({100, 500}, {700, 500});
    EXPECT_EQ(layer.inFlight(), 1);
    for (int i = 0; i < 20; ++i)
        layer.play_loop();
    EXPECT_EQ(scene.updates, 0) << "the board changes only when the grains arrive";
    // The arrival: three bursts of 8, 7 and 12 grains, the first from direction 10.
    random.values.clear();
    for (int32_t n : {8, 7, 12}) {
        for (double d : {draw(-30, 30, 0), draw(-30, 30, 0), draw(7, 12, n), draw(1, 360, 10)})
            random.values.push_back(d);
        for (int32_t i = 0; i < n; ++i)
            for (double d : {draw(1, 360, 1), draw(4, 7, 7)})
                random.values.push_back(d);
    }
    size_t before = layer.effects().getActiveEffects<KomeEffect>().size();
    layer.play_loop();
    EXPECT_EQ(scene.updates, 1);
    EXPECT_FALSE(board.isExpandLooping()) << "the arrival ends the board's tweens first";
    EXPECT_TRUE(board.isExpanding());
    EXPECT_EQ(layer.inFlight(), 0);
    std::vector<KomeEffect*> grains = layer.effects().getActiveEffects<KomeEffect>();
    ASSERT_EQ(grains.size(), before + 27);
    std::vector<int32_t> dirs;
    for (size_t i = before; i < before + 8; ++i)
        dirs.push_back(grains[i]->kakudo());
    EXPECT_EQ(dirs, (std::vector<int32_t>{10, 55, 100, 145, 190, 235, 280, 325}));
}

TEST_F(GrainEffects, TrailsAreLaidForALimitedTimeAfterTheLatestLaunch)
{
    // A grain laid this frame has not stepped yet: it is the only one at full opacity.
    auto laidNow = [](KomeEffectLayerBase& l) {
        int n = 0;
        for (KomeEffect* g : l.effects().getActiveEffects<KomeEffect>())
            n += g->alpha == 1;
        return n;
    };
    KomeEffectLayer& game = put(std::make_unique<KomeEffectLayer>());
    game._init(nullptr, {});
    game._start({0, 0}, {3000, 0});
    int32_t lastLaid = 0;
    for (int32_t f = 1; f <= 40; ++f) {
        game.play_loop();
        if (laidNow(game) > 0) {
            EXPECT_EQ(lastLaid, f - 1) << "a trail runs without a gap";
            lastLaid = f;
        }
    }
    EXPECT_EQ(lastLaid, 25);
    EXPECT_EQ(game.inFlight(), 1) << "the swarm flies on without a trail";

    KomeEffectLayer2& kiwami = put(std::make_unique<KomeEffectLayer2>());
    kiwami._init();
    random.values = {draw(1, 360, 90)};
    kiwami._start_random_radian({320, 500});
    for (int32_t f = 1; f <= 72; ++f) {
        random.values = {draw(1, 360, 5), draw(1, 360, 1), draw(4, 7, 4), draw(1, 3, 3)};
        kiwami.play_loop();
        EXPECT_EQ(kiwami.trailStat(), KomeEffectLayerBase::STAT_ACTIVE) << f;
        if (f <= 20) // the grains' pool holds 100
            EXPECT_EQ(laidNow(kiwami), 4) << "one grain at the swarm and three around it, frame " << f;
    }
    kiwami.play_loop();
    EXPECT_EQ(kiwami.trailStat(), KomeEffectLayerBase::STAT_DEACTIVE) << "73 frames after the launch";
}

TEST_F(GrainEffects, TheFinalModeSwarmFliesOutElevenHundredUnitsInAWholeDegreeDirection)
{
    KomeEffectLayer2& layer = put(std::make_unique<KomeEffectLayer2>());
    layer._init();
    struct Case {
        int32_t degrees;
        rt::Point target;
    };
    // Each coordinate is cut toward zero: sin 360 degrees is a hair below 0.
    const Case expected[] = {Case{360, {1420, 499}}, Case{90, {320, 1600}}, Case{45, {1097, 1277}},
                             Case{180, {-780, 500}}};
    for (Case c : expected) {
        random.values = {draw(1, 360, c.degrees)};
        layer._start_random_radian({320, 500});
    }
    auto carriers = layer.effects().getActiveEffects<KiwamiKomeEffect>();
    ASSERT_EQ(carriers.size(), 4u);
    for (size_t i = 0; i < carriers.size(); ++i) {
        EXPECT_EQ(carriers[i]->target().x, expected[i].target.x) << expected[i].degrees;
        EXPECT_EQ(carriers[i]->target().y, expected[i].target.y) << expected[i].degrees;
        EXPECT_EQ(carriers[i]->stepLimit(), 1100 / 35);
    }
    for (int i = 0; i < 6; ++i)
        layer._start_random_radian({320, 500});
    EXPECT_EQ(layer.inFlight(), 10);
    layer._start_random_radian({320, 500});
    EXPECT_EQ(layer.inFlight(), 10) << "an eleventh swarm is dropped";
}

struct Burst {
    int32_t sushiNo;
    bool centre;
    std::vector<rt::Point> ring;
    int32_t spin;
};

TEST_F(GrainEffects, TheSushiBurstShowsOnePicturePerPrimeFactor)
{
    const Burst table[] = {
        {1, false, {}, 0},
        {2, true, {}, 2},
        {4, false, {{130, 0}, {-130, 0}}, 2},
        {12, true, {{130, 0}, {-130, 0}}, 3},
        {60, false, {{130, 0}, {0, 130}, {-130, 0}, {0, -130}}, 5},
        {96, false, {{130, 0}, {65, 112}, {-64, 112}, {-130, 0}, {-65, -112}, {65, -112}}, 3},
        {128, true, {{130, 0}, {65, 112}, {-64, 112}, {-130, 0}, {-65, -112}, {65, -112}}, 2},
        {240, false, {{130, 0}, {65, 112}, {-64, 112}, {-130, 0}, {-65, -112}, {65, -112}}, 5},
        {251, true, {}, 251},
        {252, true, {{130, 0}, {0, 130}, {-130, 0}, {0, -130}}, 7},
    };
    const rt::Point c{320, 500};
    for (const Burst& b : table) {
        stage->removeChildren();
        KiwamiSushiEffectLayer& layer = put(std::make_unique<KiwamiSushiEffectLayer>());
        layer._init();
        layer._start(c, b.sushiNo);
        auto shown = layer.effects().getActiveEffects<KiwamiSushiEffect>();
        std::vector<rt::Point> expected;
        if (b.centre)
            expected.push_back(c);
        for (rt::Point p : b.ring)
            expected.push_back({c.x + p.x, c.y + p.y});
        ASSERT_EQ(shown.size(), expected.size()) << "sushi " << b.sushiNo;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->x, expected[i].x) << "sushi " << b.sushiNo << " picture " << i;
            EXPECT_EQ(shown[i]->y, expected[i].y) << "sushi " << b.sushiNo << " picture " << i;
            EXPECT_EQ(shown[i]->rotationKakudo(), b.spin);
            EXPECT_DOUBLE_EQ(shown[i]->scaleX, 3);
            EXPECT_DOUBLE_EQ(shown[i]->alpha, 1);
        }
    }
    EXPECT_EQ(KiwamiSushiEffectLayer::primeFactors(252), (std::vector<int32_t>{2, 2, 3, 3, 7}));
    EXPECT_TRUE(KiwamiSushiEffectLayer::primeFactors(0).empty());
    EXPECT_TRUE(KiwamiSushiEffectLayer::primeFactors(-8).empty());
}

TEST_F(GrainEffects, ABurstSpinsGrowsAndFadesForThreeSecondsThenEnds)
{
    KiwamiSushiEffectLayer& layer = put(std::make_unique<KiwamiSushiEffectLayer>());
    layer._init();
    layer._start({320, 500}, 251);
    KiwamiSushiEffect* e = layer.effects().getActiveEffects<KiwamiSushiEffect>().at(0);
    layer.play_loop();
    frame();
    EXPECT_DOUBLE_EQ(e->rotation, 251);
    EXPECT_GT(e->scaleX, 3);
    EXPECT_LT(e->alpha, 1);
    frame(70);
    EXPECT_TRUE(e->isActive());
    frame();
    EXPECT_FALSE(e->isActive()) << "the 72nd frame ends it";
    EXPECT_FALSE(e->visible);
    EXPECT_DOUBLE_EQ(e->scaleX, 10);
}

TEST_F(GrainEffects, ABurstThatFindsThePoolBusyDropsItsLastPictures)
{
    KiwamiSushiEffectLayer& layer = put(std::make_unique<KiwamiSushiEffectLayer>());
    layer._init();
    layer._start({320, 500}, 128);
    layer._start({320, 500}, 192);
    frame(10);
    layer._start({320, 500}, 128);
    auto shown = layer.effects().getActiveEffects<KiwamiSushiEffect>();
    ASSERT_EQ(shown.size(), 20u);
    // The third burst kept its centre and the ring from angle 0 up to 240 degrees.
    EXPECT_EQ(shown.back()->x, 320 - 65);
    EXPECT_EQ(shown.back()->y, 500 - 112);
}

} // namespace
