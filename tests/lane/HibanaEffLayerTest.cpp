#include "lane/HibanaEffLayer.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(HibanaEffLayer, ShowsAtMostTwelveAndHidesWhenTheyAreOut)
{
    rt::SeededRandom rnd(1);
    rt::setRandom(&rnd);
    HibanaEffLayer layer;
    layer.display(3);
    EXPECT_EQ(layer.activeCount(), 3);
    EXPECT_TRUE(layer.visible);
    layer.display(20);
    EXPECT_EQ(layer.activeCount(), 12);
    for (int i = 0; i < HibanaEffLayer::SPARK_FRAMES; ++i)
        layer.play_loop();
    EXPECT_EQ(layer.activeCount(), 0);
    EXPECT_FALSE(layer.visible);
    rt::setRandom(nullptr);
}

TEST(HibanaEffLayer, LoopAddsOneSparkEveryFourthStepUntilStopped)
{
    HibanaEffLayer layer;
    layer.displayLoop();
    for (int i = 0; i < 3; ++i)
        layer.play_loop();
    EXPECT_EQ(layer.activeCount(), 0);
    layer.play_loop();
    EXPECT_EQ(layer.activeCount(), 1);
    layer.displayLoopStop();
    for (int i = 0; i < 8; ++i)
        layer.play_loop();
    EXPECT_LE(layer.activeCount(), 1);
}

} // namespace
