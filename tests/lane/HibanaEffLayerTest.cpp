/*
 * Checks the layer of twelve sparks and the way one spark steps through its frames. display lights
 * a number of different sparks, and each spark then advances by play_loop until it hides itself.
 * The fixture installs a seeded random source for the whole process and takes it out again after
 * each test.
 */
#include "lane/HibanaEffLayer.h"
#include "lane/HibanaEffect.h"

#include "platform/Random.h"
#include "platform/symbols/ChildLookup.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct HibanaLayer : ::testing::Test {
    // A fixed seed makes every run draw the same numbers. The source dies with the fixture, so
    // TearDown must clear the global pointer to it.
    rt::SeededRandom rnd{1};
    void SetUp() override { rt::setRandom(&rnd); }
    void TearDown() override { rt::setRandom(nullptr); }
    // Collects indices in a set, so its size is the number of different sparks that are both
    // active and visible.
    static std::set<int32_t> lit(const HibanaEffLayer& layer)
    {
        std::set<int32_t> on;
        for (int32_t i = 0; i < HibanaEffLayer::EFFECT_NUM; ++i)
            if (layer.effect(i).isActive() && layer.effect(i).visible)
                on.insert(i);
        return on;
    }
};

TEST_F(HibanaLayer, DisplayLightsThatManyDifferentSparksAtMostTwelve)
{
    struct Case {
        uint32_t num;
        size_t lit;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{12, 12}, Case{20, 12}}) {
        // A fresh layer for each case keeps sparks lit by the previous one out of the count.
        HibanaEffLayer layer;
        layer.display(c.num);
        EXPECT_EQ(lit(layer).size(), c.lit) << c.num;
        EXPECT_EQ(layer.visible, c.lit > 0) << "display(0) changes nothing";
        EXPECT_EQ(layer.isActive(), c.lit > 0);
    }
}

TEST_F(HibanaLayer, TheSparksAreTheLayoutsTwelveAndRestUntilStarted)
{
    HibanaEffLayer layer;
    for (int32_t i = 0; i < HibanaEffLayer::EFFECT_NUM; ++i) {
        const HibanaEffect& e = layer.effect(i);
        EXPECT_EQ(&e, rt::findChild<HibanaEffect>(layer, "effect" + std::to_string(i)));
        EXPECT_FALSE(e.visible);
        EXPECT_EQ(e.currentFrame(), 1);
        auto* in = rt::findChild<rt::MovieClip>(e, "_in");
        ASSERT_NE(in, nullptr);
        EXPECT_FALSE(in->isPlaying()) << "frame 1 rests the inner animation";
    }
    EXPECT_GT(layer.effect(0).FRAME_CNT_MAX(), 2);
}

TEST_F(HibanaLayer, ASparkShowsItsFramesFromTwoToTheLastButOneOnePerStep)
{
    HibanaEffect spark;
    spark._set();
    EXPECT_TRUE(spark.visible);
    EXPECT_EQ(spark.currentFrame(), 2);
    auto& in = rt::child<rt::MovieClip>(spark, "_in");
    EXPECT_TRUE(in.isPlaying()) << "frame 2 starts the inner animation";
    EXPECT_EQ(in.currentFrame(), 2);
    const int last = spark.FRAME_CNT_MAX();
    // _set already shows frame 2 and the first step shows it again. With ten frames, eight steps
    // show 2 to 9 and the ninth ends the spark, still on frame 9.
    for (int f = 2; f < last; ++f) {
        spark.play_loop();
        ASSERT_EQ(spark.currentFrame(), f);
        ASSERT_TRUE(spark.isActive());
        ASSERT_FALSE(spark.isPlaying());
    }
    spark.play_loop();
    EXPECT_FALSE(spark.isActive());
    EXPECT_FALSE(spark.visible);
    EXPECT_EQ(spark.currentFrame(), last - 1);
}

} // namespace
