/*
 * Checks the pieces of the raining rice event: a pressable rice, a drop that lands on a cell, a
 * decorative grain, the score board and the start animation. The drop and the grain run on stage
 * frames from start to finish. The board opens and closes on stage frames too, but its button
 * presses only set a request that play_loop carries out. Many cases therefore check the frame just
 * before a change as well as the change itself.
 */
#include "PieceFixture.h"

#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/Shari.h"
#include "lane/pieces/ShariFallEffect.h"
#include "lane/pieces/ShariHoudaiEffect.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "platform/Bitmap.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using piecetest::PieceFixture;

namespace {

using RicePiece = PieceFixture;

TEST_F(RicePiece, ShowsTheSharedRiceCentredAndTakesPressesItself)
{
    Shari s(3, bdm.get());
    EXPECT_FALSE(s.visible);
    EXPECT_FALSE(s.isActive());
    auto* bmp = dynamic_cast<rt::Bitmap*>(s.getChildAt(0));
    ASSERT_NE(bmp, nullptr);
    // The bitmap is the shared one from the picture store, not a copy of its own.
    EXPECT_EQ(bmp->bitmapData, bdm->shari());
    EXPECT_EQ(bmp->x, -bdm->shari()->width() / 2.0);
    // With its children shut off and itself enabled, the rice is the target of a press, not the
    // bitmap inside it.
    EXPECT_FALSE(s.mouseChildren);
    EXPECT_TRUE(s.mouseEnabled);
    s._set();
    EXPECT_TRUE(s.isActive());
    EXPECT_TRUE(s.visible);
    s._del();
    EXPECT_FALSE(s.visible);
}

// Puts one drop on the stage, which owns it, and collects the cell numbers it reports.
class Fall : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        fall = &stage->addChild(std::make_unique<ShariFallEffect>([this](int32_t i) { landed.push_back(i); }));
    }
    ShariFallEffect* fall = nullptr;
    std::vector<int32_t> landed;
};

TEST_F(Fall, LandsOnTheTwelfthFrameWithItsCellAndGoesIdle)
{
    EXPECT_FALSE(fall->visible);
    EXPECT_FALSE(fall->mouseEnabled);
    fall->start(3);
    EXPECT_TRUE(fall->isActive());
    EXPECT_EQ(fall->_in->alpha, 0);
    EXPECT_EQ(fall->_in->y, -100);
    frame(6);
    EXPECT_GT(fall->_in->alpha, 0);
    // Frame 6 is half of 12, where an even fade would already be at 0.5.
    EXPECT_LT(fall->_in->alpha, 0.5); // eased in
    // Eleven frames in all, one short of landing.
    frame(5);
    EXPECT_TRUE(landed.empty());
    frame();
    EXPECT_EQ(landed, std::vector<int32_t>{3});
    EXPECT_FALSE(fall->isActive());
    EXPECT_FALSE(fall->visible);
    EXPECT_EQ(fall->index(), -1);
    // An idle drop must not land a second time, however long the stage runs on.
    frame(20);
    EXPECT_EQ(landed.size(), 1u);
}

TEST_F(Fall, EndedDropNeverReportsItsCell)
{
    fall->start(2);
    frame(5);
    fall->end();
    // The first drop had seven frames left, so if ending it had not stopped its motion, a 2 would
    // turn up within the twelve frames below.
    fall->start(7);
    frame(12);
    EXPECT_EQ(landed, std::vector<int32_t>{7});
    // The drop is already idle here, and ending it again must leave it hidden.
    fall->end();
    EXPECT_FALSE(fall->visible);
}

TEST_F(Fall, DyingMidFallCallsNothing)
{
    fall->start(1);
    frame(3);
    // The stage owned the drop, so the pointer is not used after this. The frames that follow must
    // not call back for a drop that is gone.
    stage->removeChild(*fall);
    frame(12);
    EXPECT_TRUE(landed.empty());
}

using Grain = PieceFixture;

TEST_F(Grain, FallsNineteenFramesFadingInThenOut)
{
    auto& g = stage->addChild(std::make_unique<ShariHoudaiEffect>());
    g.start();
    EXPECT_TRUE(g.isActive());
    EXPECT_EQ(g._in->y, -100);
    double peak = 0;
    // Tracks the highest alpha, since the grain fades in and out within one fall. By frame 18 it
    // must be past its peak and still active; frame 19 ends it.
    for (int f = 1; f <= 18; ++f) {
        frame();
        peak = std::max(peak, g._in->alpha);
        EXPECT_TRUE(g.isActive()) << f;
    }
    EXPECT_GT(peak, 0.9);
    EXPECT_LT(g._in->alpha, peak);
    frame();
    EXPECT_FALSE(g.isActive());
    EXPECT_FALSE(g.visible);
}

// Gives the board services that only record what would be shared, so nothing leaves the process.
class ScoreBoard : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        ShariHoudaiScoreBoard::Services s;
        s.share = [this](const std::string& text, std::shared_ptr<rt::BitmapData> pic, const std::string& link) {
            shares.push_back(text);
            sharedPicture = pic;
            sharedLink = link;
        };
        s.sharePicture = [this] { return bdm->share_default(); };
        s.shareUrl = [] { return std::string("https://store.example/nabelune"); };
        board = &stage->addChild(std::make_unique<ShariHoudaiScoreBoard>(s));
    }
    ShariHoudaiScoreBoard* board = nullptr;
    std::vector<std::string> shares;
    std::shared_ptr<rt::BitmapData> sharedPicture;
    std::string sharedLink;
};

TEST_F(ScoreBoard, ShowsTheResultOpensOnFrameFourteenAndSharesOnce)
{
    EXPECT_FALSE(board->visible);
    board->display(12, 5, true);
    // The score is the sum of both counts, 12 + 5 = 17.
    EXPECT_EQ(board->score_text->text(), "17");
    EXPECT_EQ(board->detail_text->text(), "(Sushi: 12 Merges: 5)");
    EXPECT_TRUE(board->new_mark->visible);
    EXPECT_FALSE(board->share_btn->visible);
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_OPENING);
    // The board is still opening, so this press must be dropped and not kept until it is open.
    board->pressShare();
    board->play_loop();
    EXPECT_TRUE(shares.empty());
    // The board starts on frame 2, so eleven frames reach 13 and one more reaches 14, where it
    // stops and counts as open.
    frame(11);
    EXPECT_EQ(board->currentFrame(), 13);
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_OPENING);
    frame();
    EXPECT_EQ(board->currentFrame(), 14);
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_OPENED);
    EXPECT_TRUE(board->share_btn->visible);
    frame(3);
    EXPECT_EQ(board->currentFrame(), 14);

    board->pressShare();
    // Two presses before one step make a single request, and the extra step must not share again.
    board->pressShare();
    board->play_loop();
    board->play_loop();
    ASSERT_EQ(shares.size(), 1u);
    // The match is exact, down to the full-width colon after the word Score and the line breaks.
    EXPECT_EQ(shares[0], "Raining Rice Score：17(Sushi: 12 Merges: 5)\nNabelune\nApps→https://store.example/nabelune\n#SUSHI");
    EXPECT_EQ(sharedPicture, bdm->share_default());
    EXPECT_EQ(sharedLink, "https://store.example/nabelune");
    EXPECT_EQ(count(LaneSound::SYSTEM_BUTTON), 1);
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_OPENED);

    board->pressClose();
    board->play_loop();
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_CLOSING);
    // Closing continues the same timeline from 15, and the tenth frame after that closes and hides
    // the board.
    EXPECT_EQ(board->currentFrame(), 15);
    frame(9);
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_CLOSING);
    frame();
    EXPECT_EQ(board->stat(), ShariHoudaiScoreBoard::STAT_CLOSED);
    EXPECT_FALSE(board->visible);
}

TEST_F(ScoreBoard, ZeroResultHasNoNewMarkAndFlagsDieWhenClosed)
{
    board->display(0, 0, false);
    EXPECT_EQ(board->score_text->text(), "0");
    EXPECT_EQ(board->detail_text->text(), "(Sushi: 0 Merges: 0)");
    EXPECT_FALSE(board->new_mark->visible);
    frame(12);
    board->pressShare();
    // The press is pending when the board closes before any step could carry it out, so the later
    // step must share nothing.
    board->_close();
    frame(10);
    board->play_loop();
    EXPECT_TRUE(shares.empty());
    board->display(3, 1, false);
    EXPECT_EQ(board->score(), 4);
}

// The parts start in turn: the fall and _in1 on frame 2, _in2 on 4 and _in3 on 7. Each rests on
// its frame 1 until the outer clip reaches its cue, which sends it to frame 2.
TEST(RainingRiceClips, StartAnimationPlaysItsThreePartsFromFramesTwoFourAndSeven)
{
    auto clip = PieceLibrary::get().create("ShariHoudaiStart");
    EXPECT_FALSE(clip->visible);
    auto* in1 = dynamic_cast<rt::MovieClip*>(clip->getChildByName("_in1"));
    auto* in2 = dynamic_cast<rt::MovieClip*>(clip->getChildByName("_in2"));
    auto* in3 = dynamic_cast<rt::MovieClip*>(clip->getChildByName("_in3"));
    auto* fall = dynamic_cast<rt::MovieClip*>(clip->getChildByName("fall_mc"));
    // A missing part ends the case here, before the pointers are used.
    ASSERT_TRUE(in1 && in2 && in3 && fall);
    EXPECT_FALSE(fall->visible) << "the long fall rests hidden";
    clip->gotoAndStop(2);
    EXPECT_TRUE(clip->visible);
    EXPECT_EQ(fall->currentFrame(), 2);
    EXPECT_TRUE(fall->visible);
    EXPECT_EQ(in1->currentFrame(), 2);
    EXPECT_TRUE(in1->isPlaying());
    EXPECT_EQ(in2->currentFrame(), 1);
    clip->gotoAndStop(4);
    EXPECT_EQ(in2->currentFrame(), 2);
    clip->gotoAndStop(7);
    EXPECT_EQ(in3->currentFrame(), 2);
}

} // namespace
