/*
 * Checks the effects of the final mode: grain swarms with their trails, and the burst of sushi
 * pictures. A scripted random source replaces the real one, so a test fixes each direction or
 * count by filling random.values just before the call that draws it. Layers are put on the stage,
 * set up with _init and then started. After that play_loop steps the layer and frame() steps the
 * stage. Results are read from the active members of each layer's effect pool.
 */
#include "game/support/GamePieceFixture.h"

#include "game/effects/KiwamiSushiEffectLayer.h"
#include "game/effects/KomeEffect.h"
#include "game/effects/KomeEffectLayer2.h"

#include <gtest/gtest.h>

#include <cmath>

using gametest::GamePieceFixture;

namespace {

// The draw that makes xGetRandom(min, max) give v.
double draw(int32_t min, int32_t max, int32_t v) { return (v - min + 0.5) / (max - min + 1); }

// The source is handed over by address, so it is a member and lives as long as the test body. The
// base set-up runs first, then the scripted source takes over.
struct FinalModeEffects : GamePieceFixture {
    statetest::ScriptedRandom random;
    void SetUp() override
    {
        GamePieceFixture::SetUp();
        rt::setRandom(&random);
    }
};

TEST_F(FinalModeEffects, TheTrailIsLaidOn73FramesAfterTheLatestLaunchWithOneToThreeGrainsAround)
{
    // A grain laid this frame has not stepped yet: it is the only one at full opacity.
    auto laidNow = [](KomeEffectLayerBase& l) {
        // The comparison adds 0 or 1, so n counts the active grains whose alpha is still exactly
        // 1.
        int n = 0;
        for (KomeEffect* g : l.effects().getActiveEffects<KomeEffect>())
            n += g->alpha == 1;
        return n;
    };
    KomeEffectLayer2& kiwami = put(std::make_unique<KomeEffectLayer2>());
    kiwami._init();
    // draw(1, 360, 90) is 89.5 / 360. The half keeps the value in the middle of its slot, so
    // rounding cannot slip to 89 or 91.
    random.values = {draw(1, 360, 90)};
    kiwami._start_random_radian({320, 500});
    for (int32_t f = 1; f <= 72; ++f) {
        // The script is refilled before each step. Its last value draws 3 from the range 1 to 3,
        // the number of grains laid around the swarm, so a frame lays 1 + 3 = 4.
        random.values = {draw(1, 360, 5), draw(1, 360, 1), draw(4, 7, 4), draw(1, 3, 3)};
        kiwami.play_loop();
        EXPECT_TRUE(kiwami.isTrailActive()) << f;
        // At four grains a frame, frame 20 has asked for 80. By frame 26 the requests would pass
        // 100 and some could be refused, so the exact count is checked only early on.
        if (f <= 20) { // the grains' pool holds 100
            EXPECT_EQ(laidNow(kiwami), 4) << "one grain at the swarm and three around it, frame " << f;
        }
    }
    // This is step 73: the trail was still active after 72 steps and goes off here.
    kiwami.play_loop();
    EXPECT_FALSE(kiwami.isTrailActive()) << "73 frames after the launch";
}

// A target is the start plus 1100 times the cosine and sine of the drawn angle. For 45 degrees
// both offsets are 777.8, so {320, 500} leads to {1097, 1277} once the fractions are cut.
TEST_F(FinalModeEffects, TheFinalModeSwarmFliesOutElevenHundredUnitsInAWholeDegreeDirection)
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
        // Whole-number division: 1100 / 35 gives 31 steps, not 31.4.
        EXPECT_EQ(carriers[i]->stepLimit(), 1100 / 35);
    }
    // Six more launches join the four above and fill the pool of ten.
    for (int i = 0; i < 6; ++i)
        layer._start_random_radian({320, 500});
    EXPECT_EQ(layer.inFlight(), 10);
    layer._start_random_radian({320, 500});
    EXPECT_EQ(layer.inFlight(), 10) << "an eleventh swarm is dropped";
}

// One row of expected results. The ring holds offsets from the burst's centre, listed by rising
// angle from 0, and spin is the largest prime factor, or 0 when there is none.
struct Burst {
    int32_t sushiNo;
    bool centre;
    std::vector<rt::Point> ring;
    int32_t spin;
};

// The count of prime factors, repeats included, is the count of pictures. An odd count puts one in
// the centre and spreads the rest evenly on a circle of radius 130. So 252 = 2 * 2 * 3 * 3 * 7
// gives five: one in the centre and four on the ring, 90 degrees apart, with spin 7.
TEST_F(FinalModeEffects, TheSushiBurstShowsOnePicturePerPrimeFactor)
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
        // Takes the layer of the previous row off the stage before the next one is added.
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
        // Order matters here: the centre picture, if there is one, comes first in the pool, then
        // the ring by angle.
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

TEST_F(FinalModeEffects, ABurstSpinsGrowsAndFadesForThreeSecondsThenEnds)
{
    KiwamiSushiEffectLayer& layer = put(std::make_unique<KiwamiSushiEffectLayer>());
    layer._init();
    // 251 is prime, so this burst has a single picture and at(0) is the whole of it.
    layer._start({320, 500}, 251);
    KiwamiSushiEffect* e = layer.effects().getActiveEffects<KiwamiSushiEffect>().at(0);
    layer.play_loop();
    frame();
    EXPECT_DOUBLE_EQ(e->rotation, 251);
    EXPECT_GT(e->scaleX, 3);
    EXPECT_LT(e->alpha, 1);
    // One frame has passed already, so these 70 make 71 and the next is the 72nd. Growth, fade and
    // end need only frame(), as play_loop is not called again.
    frame(70);
    EXPECT_TRUE(e->isActive());
    frame();
    EXPECT_FALSE(e->isActive()) << "the 72nd frame ends it";
    EXPECT_FALSE(e->visible);
    EXPECT_DOUBLE_EQ(e->scaleX, 10);
}

// The pool holds 20 pictures. 128 is seven twos and 192 is six twos and a three, so the first two
// bursts take 14. The third wants seven but finds six, and its picture at 300 degrees is lost.
TEST_F(FinalModeEffects, ABurstThatFindsThePoolBusyDropsItsLastPictures)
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
