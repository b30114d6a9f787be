/*
 * Checks two preview clips that show one sushi picture while looping over frames 2 to 34. Setting
 * a number shows a preview and restarts its loop; deleting it hides the clip and stops it on frame
 * 1. Both are put on the stage, whose frames move them.
 */
#include "PieceFixture.h"

#include "lane/YokokuMC.h"
#include "lane/pieces/MC_SUSHI.h"

#include <gtest/gtest.h>

using piecetest::PieceFixture;

namespace {

using MergePreview = PieceFixture;

TEST_F(MergePreview, EachPreviewRestartsOnItsOwnFrameAndLoopsFrames2To34)
{
    struct Case {
        std::unique_ptr<YokokuMC> preview;
        int32_t firstFrame;
    };
    // A plain array, because the previews are moved out of it below and an initializer list would
    // offer only const elements.
    Case cases[] = {{std::make_unique<MergeYokokuMC>(), 17}, {std::make_unique<NewYokokuMC>(), 2}};
    for (Case& c : cases) {
        YokokuMC& p = stage->addChild(std::move(c.preview));
        EXPECT_EQ(p.totalFrames(), 34);
        EXPECT_FALSE(p.visible);
        EXPECT_FALSE(p.isActive());
        p._set(5);
        EXPECT_TRUE(p.isActive());
        EXPECT_TRUE(p.visible);
        EXPECT_EQ(p.frame(), c.firstFrame);
        // That is 17 frames for the first clip and 32 for the second.
        frame(34 - c.firstFrame);
        EXPECT_EQ(p.frame(), 34);
        frame(1);
        EXPECT_EQ(p.frame(), 2) << "frame 34 goes back to 2";
        EXPECT_TRUE(p.visible);
        p._del();
        EXPECT_FALSE(p.isActive());
        EXPECT_FALSE(p.visible);
        EXPECT_EQ(p.frame(), 1);
        frame(3);
        EXPECT_EQ(p.frame(), 1) << "rests stopped";
        p._del();
        EXPECT_EQ(p.frame(), 1);
        EXPECT_FALSE(p.visible);
    }
}

TEST_F(MergePreview, ThePictureChangesOnlyWithTheNumber)
{
    YokokuMC& p = stage->addChild(std::make_unique<MergeYokokuMC>());
    p._set(12);
    ASSERT_EQ(p._container->numChildren(), 1);
    auto* first = dynamic_cast<MC_SUSHI*>(p._container->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sushiNo(), 12);
    // Takes the loop from 17 on to 22, so the 17 read below can only come from a restart.
    frame(5);
    p.x = 100;
    p._set(12);
    EXPECT_EQ(p.frame(), 17) << "a move restarts the loop";
    EXPECT_EQ(p._container->getChildAt(0), first) << "the same number keeps its picture";
    p._set(0);
    EXPECT_EQ(p._container->getChildAt(0), first) << "no number keeps the picture shown";
    EXPECT_EQ(p.shownNo(), 12);
    p._set(13);
    // A count of one means the old picture was removed, not covered. The pointer to it is not used
    // from here on.
    ASSERT_EQ(p._container->numChildren(), 1);
    EXPECT_EQ(dynamic_cast<MC_SUSHI*>(p._container->getChildAt(0))->sushiNo(), 13);
}

} // namespace
