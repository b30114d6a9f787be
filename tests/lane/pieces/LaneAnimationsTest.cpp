/*
 * Drives the lane's moving pieces one step at a time and pins the step at which each changes
 * state. The merge, the swap and the dial are advanced by calling play_loop or _update directly,
 * so their cases count calls; the fire fades by play_loop while its pulse runs on stage frames.
 * Callbacks write into a log or a vector, which shows that they came and in what order. The last
 * case needs no fixture: it builds clips from the piece library and checks the frames that hide,
 * stop or loop them.
 */
#include "PieceFixture.h"

#include "lane/pieces/LaneFireEffect.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/LaneSwapMC.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/Tachometer.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using piecetest::PieceFixture;

namespace {

// Holds one merge whose two callbacks append their name and the index to a log, so one comparison
// covers order, count and index. The merge is on no stage and moves here by play_loop alone.
class Merge : public PieceFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it creates the factory handed to the merge.
        PieceFixture::SetUp();
        mc = std::make_unique<MergeMC>([this](int32_t i) { log.push_back("complete" + std::to_string(i)); },
                                       [this](MergeMC& m) { log.push_back("merge" + std::to_string(m.index())); },
                                       factory.get());
    }
    // Steps until the log grows; the number of the step that made it grow.
    int stepsUntilLog(size_t size)
    {
        // The cap of 60 lies well above the 36 steps of a whole run, so a merge that reports
        // nothing ends the search with -1 instead of hanging. Counting starts anew at each call.
        for (int n = 1; n <= 60; ++n) {
            mc->play_loop();
            if (log.size() >= size)
                return n;
        }
        return -1;
    }
    // An empty holder and a first child of another type both give -1.
    int32_t heldSushi(const char* holder) const
    {
        auto& h = rt::child<rt::DisplayObjectContainer>(*mc->_in, holder);
        auto* s = h.numChildren() ? dynamic_cast<MC_SUSHI*>(h.getChildAt(0)) : nullptr;
        return s ? s->sushiNo() : -1;
    }
    std::unique_ptr<MergeMC> mc;
    std::vector<std::string> log;
};

TEST_F(Merge, UntouchedMergeMergesOnTheThirteenthStepAndEndsOnTheThirtySixth)
{
    EXPECT_FALSE(mc->visible);
    // Index 4 with result number 9: the two sushi that merge carry 9 - 1 = 8, and neta2 holds the
    // 9.
    mc->_start(4, 9);
    EXPECT_TRUE(mc->isActive());
    EXPECT_EQ(mc->frameCnt(), 2);
    EXPECT_EQ(mc->_in->currentFrame(), 2);
    EXPECT_EQ(heldSushi("neta1"), 8);
    EXPECT_EQ(heldSushi("neta3"), 8);
    EXPECT_EQ(heldSushi("neta2"), 9);
    EXPECT_FALSE(mc->mouseEnabled);
    // The start leaves the inner picture on frame 2 and the first step still shows frame 2, so
    // step n shows frame n + 1 and step 13 stands on frame 14.
    EXPECT_EQ(stepsUntilLog(1), 13);
    EXPECT_EQ(mc->_in->currentFrame(), 14);
    EXPECT_TRUE(mc->isMerged());
    EXPECT_TRUE(mc->mouseEnabled);
    EXPECT_EQ(count(LaneSound::SYSTEM_MERGE), 1);
    // The helper counts from its own call, so step 36 of the run is 23 steps after the merge at
    // 13.
    EXPECT_EQ(stepsUntilLog(2), 36 - 13);
    EXPECT_EQ(log, (std::vector<std::string>{"merge4", "complete4"}));
    EXPECT_FALSE(mc->isActive());
    EXPECT_FALSE(mc->visible);
}

// Fault mended: a merge completes once, whatever calls `_end` or `play_loop` afterwards.
TEST_F(Merge, EndedMergeNeverCompletesAgain)
{
    mc->_start(1, 3);
    stepsUntilLog(2);
    mc->_end();
    // Forty steps are more than a full run of 36, so a merge that had started over would show in
    // the log.
    for (int i = 0; i < 40; ++i)
        mc->play_loop();
    EXPECT_EQ(log, (std::vector<std::string>{"merge1", "complete1"}));
    EXPECT_EQ(count(LaneSound::SYSTEM_MERGE), 1);
}

TEST_F(Merge, InnerPictureShowsResultAtElevenHidesTheTwoAtThirteenAndShinesAtFifteen)
{
    mc->_start(0, 5);
    auto& n1 = rt::child(*mc->_in, "neta1");
    auto& n2 = rt::child(*mc->_in, "neta2");
    auto& light = rt::child(*mc->_in, "hikari");
    EXPECT_TRUE(n1.visible);
    EXPECT_FALSE(n2.visible);
    EXPECT_FALSE(light.visible);
    // The result neta2 appears at 11 while neta1 stays until 13, so frames 11 and 12 show both.
    for (int f = 2; f <= 15; ++f) {
        mc->play_loop(); // shows frame f
        EXPECT_EQ(n2.visible, f >= 11) << f;
        EXPECT_EQ(n1.visible, f < 13) << f;
        EXPECT_EQ(light.visible, f >= 15) << f;
    }
}

struct EndCase {
    int steps;
    std::vector<std::string> log;
};

TEST_F(Merge, EarlyEndNeverSkipsTheMergeMoment)
{
    // Four steps stop before the merge moment at step 13, so _end has to bring the merge callback
    // as well as the completion. Fourteen steps stop after it, so _end may add only the
    // completion. Both must leave the same log.
    for (const EndCase& c : {EndCase{4, {"merge2", "complete2"}}, EndCase{14, {"merge2", "complete2"}}}) {
        log.clear();
        mc->_start(2, 7);
        for (int i = 0; i < c.steps; ++i)
            mc->play_loop();
        mc->_end();
        EXPECT_EQ(log, c.log) << c.steps;
        EXPECT_FALSE(mc->isActive());
    }
    // The log is cleared each round but the sound count is not, so 2 means one sound for each run.
    EXPECT_EQ(count(LaneSound::SYSTEM_MERGE), 2);
}

TEST_F(Merge, FollowsItsTargetEveryStep)
{
    rt::Sprite slot;
    slot.x = 120;
    slot.y = -40;
    mc->_start(6, 2, &slot);
    mc->play_loop();
    EXPECT_EQ(mc->x, 120);
    // The position is read from the slot on each step, not kept from the start, so the move to 130
    // shows on the next step.
    slot.x = 130;
    mc->play_loop();
    EXPECT_EQ(mc->x, 130);
}

// Builds a ring of 18 slots, 20 degrees apart at radius 250, with the swap piece as one more
// child. The ring owns them all; slots and swap are plain pointers into it.
class Swap : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        for (int i = 0; i < 18; ++i) {
            auto& s = ring.addChild(std::make_unique<LaneRotateContainer>(i));
            double a = 20.0 * i * M_PI / 180;
            s.x = std::cos(a) * 250;
            s.y = std::sin(a) * 250;
            slots.push_back(&s);
        }
        swap = &ring.addChild(std::make_unique<LaneSwapMC>());
    }
    rt::Sprite ring;
    std::vector<LaneRotateContainer*> slots;
    LaneSwapMC* swap = nullptr;
};

TEST_F(Swap, TurnsTwentyFiveDegreesAFrameTowardTheEndSlot)
{
    struct Case {
        int from, to, step;
    };
    // The sign follows the shorter way round the ring. Nine slots ahead is exactly half and still
    // turns positive, ten ahead turns negative, and 17 to 0 counts as one slot ahead across the
    // wrap.
    for (Case c : {Case{3, 4, 25}, {4, 3, -25}, {0, 9, 25}, {0, 10, -25}, {0, 17, -25}, {17, 0, 25}}) {
        swap->_start(0, slots[c.from], slots[c.to], nullptr, std::make_shared<rt::BitmapData>(20, 20));
        EXPECT_EQ(swap->angleStep(), c.step) << c.from << "->" << c.to << " at " << swap->angle();
        // One swap serves every case, so each is cleared before the next start.
        swap->_del();
    }
}

TEST_F(Swap, CallsBackWithEndAndStartOnTheEighthStepAndFreesThePicture)
{
    std::vector<std::pair<int32_t, int32_t>> ends;
    auto pic = std::make_shared<rt::BitmapData>(40, 30);
    // The picture is moved into the swap below, so this weak pointer expires only once the swap
    // lets go of it.
    std::weak_ptr<rt::BitmapData> picAlive = pic;
    swap->_start(5, slots[3], slots[4], [&](int32_t e, int32_t s) { ends.push_back({e, s}); }, std::move(pic));
    EXPECT_TRUE(swap->isActive());
    // The swap sits halfway between its slots, cut to a whole number: x is 125 for slot 3 and
    // about 43.4 for slot 4, which gives 84.
    EXPECT_EQ(swap->x, std::trunc(slots[4]->x + (slots[3]->x - slots[4]->x) / 2));
    EXPECT_EQ(swap->bitmap()->scaleX, 0.8);
    // Centred at its scaled size: 40 x 0.8 / 2 = 16 to the left.
    EXPECT_EQ(swap->bitmap()->x, -16);
    int start = swap->angle();
    for (int i = 1; i <= 7; ++i) {
        swap->play_loop();
        EXPECT_TRUE(ends.empty());
    }
    // Seven steps make 175 degrees, just short of a half turn; the eighth step ends the swap.
    EXPECT_EQ(swap->angle(), start + 7 * 25);
    swap->play_loop();
    // The end slot's index comes first, then the start slot's.
    EXPECT_EQ(ends, (std::vector<std::pair<int32_t, int32_t>>{{4, 3}}));
    EXPECT_FALSE(swap->isActive());
    EXPECT_FALSE(swap->visible);
    EXPECT_TRUE(picAlive.expired());
    swap->play_loop();
    EXPECT_EQ(ends.size(), 1u);
}

using Fire = PieceFixture;

TEST_F(Fire, FadesInOverTwelveStepsAndOutOverTwentyFour)
{
    auto& fire = stage->addChild(std::make_unique<LaneFireEffect>());
    EXPECT_FALSE(fire.visible);
    // _end tells whether it began a fade-out: false while closed, true for an open fire, and false
    // again while already fading.
    EXPECT_FALSE(fire._end());
    fire._start();
    EXPECT_TRUE(fire.visible);
    EXPECT_EQ(fire.alpha, 0);
    EXPECT_EQ(fire.currentFrame(), 2);
    for (int i = 0; i < 12; ++i)
        fire.play_loop();
    EXPECT_EQ(fire.stat(), LaneFireEffect::STAT_OPENING);
    EXPECT_NEAR(fire.alpha, 1, 1e-9);
    // Alpha is full after twelve steps, but the state turns to opened only on this thirteenth one.
    fire.play_loop();
    EXPECT_EQ(fire.stat(), LaneFireEffect::STAT_OPENED);
    // Starting an open fire again must not send it back to opening.
    fire._start();
    EXPECT_EQ(fire.stat(), LaneFireEffect::STAT_OPENED);
    frame(8);
    EXPECT_EQ(fire.currentFrame(), 2); // frames 2 to 9 loop
    EXPECT_TRUE(fire._end());
    EXPECT_FALSE(fire.isPlaying());
    EXPECT_FALSE(fire._end());
}

TEST_F(Fire, StartedAndEndedAtOnceFadesOutFromFullOverTwentyFourSteps)
{
    LaneFireEffect fire;
    fire._start();
    ASSERT_TRUE(fire._end());
    // _end puts alpha at 1 although the fade-in had not yet left 0, so the fade-out has its full
    // 24 steps.
    EXPECT_EQ(fire.alpha, 1);
    for (int i = 0; i < 24; ++i)
        fire.play_loop();
    EXPECT_NEAR(fire.alpha, 0, 1e-9);
    EXPECT_TRUE(fire.visible);
    // After 24 steps alpha is 0 but the fire still counts as visible; the 25th closes and hides
    // it.
    fire.play_loop();
    EXPECT_EQ(fire.stat(), LaneFireEffect::STAT_CLOSED);
    EXPECT_FALSE(fire.visible);
    EXPECT_EQ(fire.alpha, 0);
}

// The fire is kept as a picture of its drawing, shown through its pulse: it looks as the drawing
// itself does at each size it pulses through, faded or not.
TEST_F(Fire, ItsPictureLooksAsItsDrawingAtEverySize)
{
    rt::Sprite onStage;
    auto& fire = onStage.addChild(std::make_unique<LaneFireEffect>());
    fire._start();
    for (int f : {2, 4, 6, 8}) {
        for (double alpha : {1.0, 0.5}) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " alpha " << alpha);
            fire.gotoAndStop(f);
            // Alpha is set by hand because _start leaves it at 0, where there would be nothing to
            // compare.
            fire.alpha = alpha;
            double scale = rt::child<rt::DisplayObject>(fire, "flame").scaleX;
            rt::Sprite holder;
            auto& drawing = holder.addChild(std::make_unique<rt::Shape>());
            rt::Graphics& g = drawing.graphics;
            g.beginGradientFill(rt::GradientType::Radial, {0xFFE07A, 0xF26B3A}, {0.9, 0}, {0, 255},
                                rt::Graphics::gradientBox(640, 640, 0, -320, -320));
            g.drawCircle(0, 0, 320);
            g.endFill();
            g.lineStyle(10, 0xF26B3A, 0.6);
            g.drawCircle(0, 0, 300);
            // The flame's scale on this frame is given to the plain drawing, so both are drawn at
            // the same size.
            drawing.scaleX = drawing.scaleY = scale;
            drawing.alpha = alpha;
            // The fractional offsets put the centre between whole pixels. At scale 1 the radius of
            // 320 leaves at least 25 pixels free on each side.
            rt::Matrix at{1, 0, 0, 1, 345.3, 346.6};
            rt::BitmapData shown(700, 700, false, 0xFF203040), drawn(700, 700, false, 0xFF203040);
            shown.draw(onStage, at);
            drawn.draw(holder, at);
            // Resampled from its picture, the outline's soft edge moves by a fraction of a pixel.
            EXPECT_LE(rt::test::worstChannelGap(shown, drawn), 48);
            // Single pixels may differ by up to 48 levels, but a mean of at most 1 confines such
            // gaps to a small part of the picture.
            EXPECT_LE(rt::test::meanChannelGap(shown, drawn), 1.0);
        }
    }
}

using Dial = PieceFixture;

TEST_F(Dial, AveragesEightSamplesAndTurnsRedOnlyAboveTheBorder)
{
    Tachometer t;
    t._init(37);
    EXPECT_EQ(t.redZone(), 30);
    t._update(37);
    EXPECT_EQ(t.average(), 0); // hidden: nothing happens
    t._set();
    EXPECT_TRUE(t.visible);
    t._update(37);
    // _set starts from empty samples, so a single 37 averages 37 / 8 = 4.625.
    EXPECT_DOUBLE_EQ(t.average(), 4.625);
    EXPECT_GT(t.needleAngle(), t.minAngle());
    // Clears the samples. With the earlier 37 left in, 240 would average 34.625 and already be
    // red.
    t._set();
    t._update(240);
    EXPECT_DOUBLE_EQ(t.average(), 30);
    EXPECT_FALSE(t.isRedZone());
    EXPECT_EQ(t.rpm_board->colorTransform.greenMultiplier, 1);
    t._update(38);
    // (240 + 38) / 8 = 34.75 is above the border of 30, while exactly 30 was not.
    EXPECT_TRUE(t.isRedZone());
    EXPECT_EQ(t.rpm_board->colorTransform.greenMultiplier, 0);
    EXPECT_EQ(t.rpm_board->colorTransform.blueMultiplier, 0.5);
}

TEST_F(Dial, LapsPerMinuteEaseTowardTheTargetAndOverSpeedReadsOver)
{
    Tachometer t;
    t._init(37);
    t._set();
    // One large sample gives the full average at once: 296 / 8 = 37.
    t._update(296);
    EXPECT_EQ(t.average(), 37);
    // Target int(37 / 360 x 1440) = 148, eased by 0.37 a call.
    EXPECT_EQ(t.rpm_text->text(), "54.8");
    // Eight calls push the 296 out of the samples. Each call also closes 37 percent of the gap
    // left to 148, so after 80 the text has settled.
    for (int i = 0; i < 80; ++i)
        t._update(37);
    EXPECT_EQ(t.average(), 37);
    EXPECT_EQ(t.rpm_text->text(), "148.0");
    EXPECT_NEAR(t.needleAngle(), t.minAngle() + t.sweep(), 2); // the maximum as drawn
    int before = t.needleAngle();
    t._update(37, true);
    EXPECT_EQ(t.rpm_text->text(), "OVER");
    EXPECT_GT(t.needleAngle(), before);
    t._del();
    EXPECT_FALSE(t.visible);
    // Setting the dial again starts from zero, with nothing left of the old samples or the eased
    // reading.
    t._set();
    EXPECT_EQ(t.average(), 0);
    EXPECT_EQ(t.rpm_text->text(), "0.0");
}

TEST(LaneClips, TimelinesRestLoopAndStopWhereTheLaneExpects)
{
    rt::SymbolLibrary& lib = PieceLibrary::get();
    auto rot = lib.create("LaneRotateEffect");
    EXPECT_FALSE(rot->visible);
    rot->gotoAndStop(28);
    // Frame 28 sends the clip back to 2, which closes its loop.
    EXPECT_EQ(rot->currentFrame(), 2);
    EXPECT_TRUE(rot->visible);

    auto marker = lib.create("KankinMarker");
    EXPECT_FALSE(marker->isPlaying());
    EXPECT_TRUE(marker->hasLabel("FRAME_START"));
    EXPECT_TRUE(marker->hasLabel("FRAME_END"));
    // Frame 36 stops the clip, so even gotoAndPlay leaves it at rest.
    marker->gotoAndPlay(36);
    EXPECT_FALSE(marker->isPlaying());

    // The two ticket intros rest hidden, play their inner clip from frame 2 and come back.
    for (const char* name : {"RarePlateStart", "FillStart"}) {
        auto intro = lib.create(name);
        EXPECT_FALSE(intro->visible) << name;
        intro->gotoAndStop(2);
        EXPECT_TRUE(intro->visible) << name;
        auto* in = dynamic_cast<rt::MovieClip*>(intro->getChildByName("_in"));
        ASSERT_NE(in, nullptr) << name;
        EXPECT_EQ(in->currentFrame(), 2) << name;
        EXPECT_TRUE(in->isPlaying()) << name;
        EXPECT_EQ(intro->totalFrames(), 24) << name;
    }
    // The wasabi fire lasts the boost's 132 frames and rests hidden.
    auto fire = lib.create("WasabiFireEffect");
    EXPECT_FALSE(fire->visible);
    EXPECT_EQ(fire->totalFrames(), 132);

    auto bubble = lib.create("SaraFukidashi");
    EXPECT_FALSE(bubble->visible);
    EXPECT_NE(rt::findChild<rt::TextField>(*bubble, "_in._text"), nullptr);
    auto ng = lib.create("GomiNgMark");
    EXPECT_FALSE(ng->mouseEnabled);
}

} // namespace
