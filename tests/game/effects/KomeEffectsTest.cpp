/*
 * Checks the grain swarms that fly to the rank board. Each launch sends an undrawn carrier from a
 * start to a target while the layer lays a trail of grains. On arrival the carrier frees itself,
 * the scene is told to update its board and grains burst out. A small scene stub counts those
 * updates, and the tests drive time by calling play_loop on the layer.
 */
#include "game/support/GamePieceFixture.h"

#include "game/effects/ExpGetEffect.h"
#include "game/effects/KomeEffect.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/hud/RankBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using gametest::GamePieceFixture;

namespace {

// Sets up a layer with a real RankBoard and a stub scene. The scene receives its board before
// _init is given the scene, so the layer starts with a complete one.
class KomeEffects : public GamePieceFixture {
protected:
    void SetUp() override
    {
        GamePieceFixture::SetUp();
        board = &put(std::make_unique<RankBoard>(), 500, 80);
        layer = &put(std::make_unique<KomeEffectLayer>());
        scene.rank_board = board;
        layer->_init(scene);
    }
    // Offers what the layer's _init needs from a scene: the board and the update call, which is
    // only counted here.
    struct Scene {
        RankBoard* rank_board = nullptr;
        int updates = 0;
        void updateRankBoard() { ++updates; }
    };
    std::vector<Effect*> grains() { return layer->effects().activeOf(typeid(KomeEffect)); }
    std::vector<Effect*> carriers() { return layer->effects().activeOf(typeid(ExpGetEffect)); }
    // A value the scripted source gives so that xGetRandom(min, max) draws v.
    static double drawOf(int32_t v, int32_t min, int32_t max) { return (v - min + 0.5) / (max - min + 1); }

    RankBoard* board = nullptr;
    KomeEffectLayer* layer = nullptr;
    Scene scene;
    // Takes effect only in tests that pass it to rt::setRandom; the others leave the random source
    // alone.
    statetest::ScriptedRandom scripted;
};

// A carrier covers 30 units a step, so 600 units take 20 steps. It stands on the target after step
// 20, but the arrival is handled one step later.
TEST_F(KomeEffects, ASwarmOf600UnitsMoves20StepsAndArrivesOnThe21st)
{
    layer->_start({100.7, 500.2}, {700, 500});
    ASSERT_EQ(carriers().size(), 1u);
    Effect& c = *carriers()[0];
    EXPECT_DOUBLE_EQ(c.x, 100) << "the start is cut to whole units";
    EXPECT_FALSE(c.visible) << "carriers are never drawn";
    EXPECT_EQ(static_cast<ExpGetEffect&>(c).stepLimit(), 20);
    for (int step = 1; step <= 20; ++step) {
        layer->play_loop();
        EXPECT_DOUBLE_EQ(c.x, 100 + 30.0 * step);
        EXPECT_EQ(scene.updates, 0) << "the board changes only when the swarm arrives";
    }
    // Puts the board into its looping tween, so that the arrival has something to end before the
    // board expands.
    board->expand_loop();
    layer->play_loop();
    EXPECT_EQ(scene.updates, 1) << "on the 21st step";
    EXPECT_DOUBLE_EQ(c.x, 700);
    EXPECT_TRUE(carriers().empty());
    EXPECT_FALSE(board->isExpandLooping()) << "the board's tweens end first";
    EXPECT_TRUE(board->isExpanding());
    // One more step shows that a finished carrier does not report a second time.
    layer->play_loop();
    EXPECT_EQ(scene.updates, 1);
}

// 900 units at 30 a step keep the carrier flying for 30 steps, five longer than the trail. Grains
// live at least 34 steps, so none dies in this time and a rising count means new grains were laid.
TEST_F(KomeEffects, TheTrailIsLaidOn25FramesAfterTheLatestLaunch)
{
    layer->_start({0, 500}, {900, 500}); // 30 moving steps
    size_t before = 0;
    for (int f = 1; f <= 30; ++f) {
        layer->play_loop();
        size_t now = grains().size();
        if (f <= 25)
            EXPECT_GT(now, before) << "frame " << f << " lays grains";
        else
            EXPECT_LE(now, before) << "frame " << f << " lays none";
        before = now;
    }
    EXPECT_FALSE(layer->isTrailActive());
    // Step 31 is the arrival, which lays its burst although the trail is already off.
    layer->play_loop();
    EXPECT_EQ(scene.updates, 1) << "the arrival still comes, with its bursts";
    EXPECT_GT(grains().size(), before);
}

TEST_F(KomeEffects, ABurstLeavesAtEqualAnglesFromItsStartDirection)
{
    rt::setRandom(&scripted);
    ExpGetEffect e;
    e.x = 300;
    e.y = 300;
    // The draws in order: the burst's offset in x and y, both 0, its number of grains, 8 out of 7
    // to 12, and its start direction, 10 degrees.
    scripted.values = {drawOf(0, -30, 30), drawOf(0, -30, 30), drawOf(8, 7, 12), drawOf(10, 1, 360)};
    // Each grain of the burst uses two draws of its own, for rotation and speed. A draw of 0 gives
    // the lowest value of its range.
    for (int i = 0; i < 8; ++i) {
        scripted.values.push_back(0);
        scripted.values.push_back(0);
    }
    layer->call_end_expGet(e);
    std::vector<Effect*> g = grains();
    // Eight scripted grains, then two further bursts of at least seven each.
    ASSERT_GE(g.size(), 8u + 2 * 7);
    // Eight grains stand 360 / 8 = 45 degrees apart, so the directions run from 10 to 10 + 7 * 45
    // = 325.
    const int32_t expected[] = {10, 55, 100, 145, 190, 235, 280, 325};
    for (int i = 0; i < 8; ++i) {
        auto* k = static_cast<KomeEffect*>(g[static_cast<size_t>(i)]);
        EXPECT_EQ(k->kakudo(), expected[i]);
        EXPECT_DOUBLE_EQ(k->x, 300);
    }
}

TEST_F(KomeEffects, AGrainLivesByItsStartSpeed)
{
    rt::setRandom(&scripted);
    struct Case {
        int32_t speed, steps;
    };
    for (Case c : {Case{4, 34}, Case{5, 39}, Case{6, 42}, Case{7, 45}}) {
        KomeEffect k;
        // The grain draws its rotation first and its speed second; the argument of _set is the
        // direction of flight.
        scripted.values = {drawOf(90, 1, 360), drawOf(c.speed, 4, 7)};
        k._set(int32_t{180});
        ASSERT_TRUE(k.isActive());
        EXPECT_DOUBLE_EQ(k.rotation, 90);
        // At 180 degrees the cosine is -1, so the whole speed goes to the left.
        EXPECT_NEAR(k.speedX(), -c.speed, 1e-9);
        int steps = 0;
        // The cap of 100 lets the test fail instead of hanging should a grain never end.
        while (k.isActive() && steps < 100) {
            k.play_loop();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << "speed " << c.speed;
    }
    KomeEffect still;
    still._set(int32_t{0});
    EXPECT_FALSE(still.isActive()) << "a direction of 0 leaves it at rest";
    still._set(std::string("north"));
    EXPECT_FALSE(still.isActive());
}

// With no distance to cover there is no direction either, and dividing by that distance would turn
// the position into NaN. The carrier must arrive at once with its coordinates intact.
TEST_F(KomeEffects, ACarrierWhoseStartIsItsTargetArrivesOnItsFirstStep)
{
    layer->_start({400, 400}, {400, 400});
    ASSERT_EQ(carriers().size(), 1u);
    Effect& c = *carriers()[0];
    layer->play_loop();
    EXPECT_EQ(scene.updates, 1);
    EXPECT_DOUBLE_EQ(c.x, 400);
    EXPECT_FALSE(std::isnan(c.y));
}

TEST_F(KomeEffects, FullPoolsDropRequestsAndNeverGrow)
{
    // The target is 3000 units away, or 100 steps, so no carrier arrives and frees its place
    // during the 20 steps below.
    for (int i = 0; i < 12; ++i)
        layer->_start({0, 0}, {0, 3000});
    EXPECT_EQ(carriers().size(), 10u) << "ten swarms at most";
    // The number of children must stay the same while grains come and go, which shows that the
    // layer adds no display objects as it runs.
    size_t children = layer->numChildren();
    for (int f = 0; f < 20; ++f)
        layer->play_loop();
    EXPECT_LE(grains().size(), 100u);
    EXPECT_EQ(layer->numChildren(), children);
    EXPECT_EQ(scene.updates, 0);

    // A launch dropped while all ten fly leaves the trail's count alone.
    int32_t count = layer->autoOffCnt();
    layer->_start({0, 0}, {10, 10});
    EXPECT_EQ(layer->autoOffCnt(), count);
}

// 300 units take ten steps and the arrival is the eleventh. The last launch follows two earlier
// steps, so the twelve steps at the end are enough for all three swarms, which overlap without
// merging into one update.
TEST_F(KomeEffects, ThreeMergesMakeThreeArrivals)
{
    layer->_start({0, 0}, {300, 0});
    layer->play_loop();
    layer->_start({0, 0}, {300, 0});
    layer->play_loop();
    layer->_start({0, 0}, {300, 0});
    for (int f = 0; f < 12; ++f)
        layer->play_loop();
    EXPECT_EQ(scene.updates, 3);
}

} // namespace
