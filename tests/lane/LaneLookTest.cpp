/*
 * Drives a lane and a board frame by frame against a fake scene and reads back the display state:
 * visibility, alpha, rotation, clip frames, text and, in one test, rendered pixels. A test fills
 * the ring from pairs of slot and sushi number, moves the scene's pointer or sets its drop-area
 * flags, runs frames and compares. The helpers at the top turn raw coordinates into degrees and
 * counts and imitate a finger on the ring. They share the finger's angle, so a fever has to be
 * started before a sweep is made.
 */
#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/HibanaEffLayer.h"
#include "lane/RotateManager.h"
#include "lane/pieces/LaneFireEffect.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/Shari.h"
#include "lane/pieces/Tachometer.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace lanetest;

namespace {

// What the player sees of the lane and the board: which pieces show, how opaque, and where.
class LaneLook : public LaneFixture {
protected:
    // The belt's turn in the last frame, in degrees: the lane background turns with the ring.
    double beltStep()
    {
        // The rotation may wrap between two frames, so the difference is lifted by two full turns
        // before the remainder is taken. A belt going from 179 to -179 gives -358 + 720 = 362,
        // which comes out as a step of 2.
        double before = lane->haikei->rotation;
        frames(1);
        return std::fmod(lane->haikei->rotation - before + 720, 360);
    }
    // The direction of a slot's plate from the ring centre, in degrees 0 .. 360.
    double angleOf(int32_t slot) const
    {
        const LaneRotateContainer& c = *lane->rotations[static_cast<size_t>(slot)];
        // atan2 answers within -180 .. 180; adding a turn and taking the remainder makes -20 into
        // 340 and leaves 20 at 20.
        return std::fmod(std::atan2(c.y, c.x) * 180 / M_PI + 360, 360);
    }
    double radiusOf(int32_t slot) const
    {
        const LaneRotateContainer& c = *lane->rotations[static_cast<size_t>(slot)];
        return std::hypot(c.x, c.y);
    }
    // Sparks burning around the lane now.
    int sparksShown() const
    {
        if (!lane->hibanaEff_layer->visible)
            return 0;
        int n = 0;
        for (auto& c : lane->hibanaEff_layer->children())
            n += c->visible ? 1 : 0;
        return n;
    }
    // The finger held on the ring sweeps `degrees` clockwise each frame, for `n` frames.
    void swipe(int n, double degrees)
    {
        // The angle is kept between calls, so successive sweeps join up without a jump; a sweep of
        // 0 degrees is a finger held still. The pointer moves before the frame runs, so that frame
        // sees the new place.
        for (int i = 0; i < n; ++i) {
            fingerAngle += degrees;
            double a = fingerAngle * M_PI / 180;
            scene->pointer = {250 * std::cos(a), 250 * std::sin(a)};
            frames(1);
        }
    }
    // Puts the lane into fever with the finger already down on the ring. The angle 90 and the
    // point {0, 250} are the same place and must stay so: otherwise the first sweep would start
    // with a jump.
    void startFever()
    {
        lane->mode = Lane::MODE_FEVER;
        lane->updateMode();
        lane->tachometer->_set(); // the scene shows the dial when the fever's main phase begins
        fingerAngle = 90;
        scene->pointer = {0, 250};
        lane->mouseDown();
    }
    // In degrees from the ring centre, 0 to the right and growing clockwise because y grows
    // downward.
    double fingerAngle = 0;
};

TEST_F(LaneLook, EverySlotIsDrawnAsItsPlateAndTheHeldPlateAsItsDragSays)
{
    Lane& l = build({{4, 7}, {9, 12}});
    frames(1);
    struct Seen {
        bool visible;
        double alpha;
        bool touchable;
    };
    auto look = [&](int32_t slot) {
        const LaneRotateContainer& c = *l.rotations[static_cast<size_t>(slot)];
        return Seen{c.visible, c.alpha, c.mouseEnabled};
    };
    auto plateOf = [&](int32_t slot) {
        SushiPlate* p = l.rotations[static_cast<size_t>(slot)]->plate();
        return p ? p->sushiNo() : -1;
    };
    // The held plate's place changes (over the bin or the stock, or off it) and a frame runs.
    auto turnTo = [&](bool& over, bool value) {
        // `value` is copied into the returned step, while `over` stays a reference to the scene's
        // own flag, so the scene changes when the step is run and not when the table is built.
        return [&over, value, this] {
            over = value;
            frames(1);
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        Seen held;
    };
    // One story told in order: a step starts from the state the step before it left, so rows
    // cannot be moved or dropped on their own. The drag point is given once, over the bin; the
    // rows after it change only the flags.
    const Step steps[] = {
        {"on the ring", [] {}, {true, 1, true}},
        {"picked up",
         [&] {
             pointerTo(l.rotations[4]->x, l.rotations[4]->y);
             l.mouseDown();
         },
         {true, 0.4, false}},
        {"carried over the bin",
         [&] {
             scene->onBin = true;
             holdDragAt(600, 100);
             frames(1);
         },
         {false, 0.4, false}},
        {"carried off the bin", turnTo(scene->onBin, false), {true, 0.4, false}},
        {"carried over the stock", turnTo(scene->onStock, true), {false, 0.4, false}},
        {"carried off the stock", turnTo(scene->onStock, false), {true, 0.4, false}},
        {"put back",
         [&] {
             l.replacePlate();
             l.resetCtrl();
         },
         {true, 1, true}},
    };
    for (const Step& s : steps) {
        s.act();
        Seen held = look(4);
        EXPECT_EQ(held.visible, s.held.visible) << s.what;
        if (held.visible) {
            EXPECT_DOUBLE_EQ(held.alpha, s.held.alpha) << s.what;
        }
        EXPECT_EQ(held.touchable, s.held.touchable) << s.what;
        EXPECT_EQ(plateOf(4), 7) << s.what;
        Seen other = look(9);
        EXPECT_TRUE(other.visible && other.alpha == 1) << s.what << ": the other plate";
        EXPECT_EQ(plateOf(9), 12) << s.what;
        for (int32_t empty : {0, 5, 8, 17})
            EXPECT_FALSE(look(empty).visible) << s.what << ": empty slot " << empty;
    }
}

// The lane as drawn: a plate shows where a slot holds one, faded where it is held, and nothing
// where none is or while the held plate is over the bin.
TEST_F(LaneLook, ThePictureShowsAPlateOnEveryOccupiedSlotAndNoneElsewhere)
{
    const std::vector<int32_t> occupied{0, 4, 9, 13};
    Ring ring;
    // The numbers 1, 25, 55 and 79 differ and gaps lie between the slots, so no two plates can
    // merge and change the picture.
    for (int32_t i : occupied)
        ring[i] = 1 + 6 * i;
    Lane& l = build(ring);
    frames(1);
    const rt::Matrix at{1, 0, 0, 1, 320, 560};
    auto shot = [&] {
        auto b = std::make_unique<rt::BitmapData>(640, 1120, false, 0xFF000000);
        b->draw(l, at);
        return b;
    };
    // The same moment with the given slots drawn empty.
    auto emptied = [&](const std::vector<int32_t>& which) {
        // Works on the live lane: the slots are set to -1 and redrawn, the picture is taken, then
        // the numbers are put back and redrawn, so the next shot finds the lane's contents
        // unchanged.
        std::vector<int32_t> kept = l.sushiNos;
        for (int32_t i : which) {
            l.sushiNos[static_cast<size_t>(i)] = -1;
            l.updateTarget(i);
        }
        auto b = shot();
        l.sushiNos = kept;
        for (int32_t i : which)
            l.updateTarget(i);
        return b;
    };
    // Pixels of the 9 x 9 square around a slot's centre that differ between two pictures.
    auto differing = [&](const rt::BitmapData& a, const rt::BitmapData& b, int32_t slot) {
        const LaneRotateContainer& c = *l.rotations[static_cast<size_t>(slot)];
        // The same 320 and 560 as in the drawing matrix turn lane coordinates into pixels. The
        // square has 81 pixels, so the limit of 40 used below asks for about half of them to
        // differ.
        int x = static_cast<int>(c.x + 320), y = static_cast<int>(c.y + 560), n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                n += a.getPixel32(x + dx, y + dy) != b.getPixel32(x + dx, y + dy);
        return n;
    };
    std::vector<int32_t> all(18);
    for (int32_t i = 0; i < 18; ++i)
        all[static_cast<size_t>(i)] = i;
    auto withPlates = shot();
    auto empty = emptied(all);
    for (int32_t i = 0; i < 18; ++i) {
        bool plate = std::find(occupied.begin(), occupied.end(), i) != occupied.end();
        EXPECT_EQ(differing(*withPlates, *empty, i) > 40, plate) << "slot " << i;
    }
    l.update();

    pointerTo(l.rotations[4]->x, l.rotations[4]->y);
    l.mouseDown();
    ASSERT_TRUE(l.isDragging());
    auto held = shot();
    EXPECT_GT(differing(*held, *emptied({4}), 4), 40) << "the held plate's slot is drawn empty";
    // Forcing the held plate opaque gives a picture to compare with; if dragging did not fade the
    // plate, the two would be the same.
    l.rotations[4]->alpha = 1;
    EXPECT_GT(differing(*held, *shot(), 4), 40) << "the held plate is drawn opaque";

    scene->onBin = true;
    holdDragAt(600, 80);
    frames(1);
    auto overBin = shot();
    EXPECT_EQ(differing(*overBin, *emptied({4}), 4), 0) << "the held plate shows on its slot over the bin";
    EXPECT_GT(differing(*overBin, *emptied({9}), 9), 40);
}

TEST_F(LaneLook, PlatesRideTheRingHalfADegreeAFrameAndStandStillWhileOneIsHeld)
{
    Lane& l = build({{0, 3}, {9, 8}});
    frames(48);
    // 48 frames at half a degree make 24; slot 9 starts at 180 because the 18 slots stand 20
    // degrees apart. The tolerance of 0.6 leaves room for the one frame by which the drawn ring
    // trails.
    for (auto [slot, home] : {std::pair{0, 0.0}, std::pair{9, 180.0}}) {
        EXPECT_NEAR(radiusOf(slot), 250, 1.5) << slot;
        EXPECT_NEAR(angleOf(slot), home + 24, 0.6) << slot;
    }
    pointerTo(l.rotations[0]->x, l.rotations[0]->y);
    l.mouseDown();
    ASSERT_TRUE(l.isDragging());
    frames(1); // the drawn ring trails the turning one by a frame
    double held = angleOf(9);
    frames(24);
    EXPECT_EQ(angleOf(9), held) << "the ring turns under a held plate";
    l.replacePlate();
    l.resetCtrl();
    // 25 frames turn the ring 12.5 degrees, of which the picture shows 24 frames' worth, 12,
    // because of the same lag.
    frames(25);
    EXPECT_NEAR(angleOf(9), held + 12, 0.6);
}

TEST_F(LaneLook, AWasabiBoostSpinsTheBeltSevenLapsThenItSlowsToTheBaseSpeed)
{
    Lane& l = build({{0, 3}});
    frames(1);
    l.startBoost();
    EXPECT_TRUE(l.wasabifire_eff->visible);
    EXPECT_TRUE(l.wasabifire_eff->isPlaying());
    EXPECT_EQ(l.wasabifire_eff->currentFrame(), 2);
    std::vector<double> steps;
    for (int f = 1; f <= 140; ++f)
        steps.push_back(beltStep());
    // Index f - 1 holds frame f. The speed stays at 37 for 21 frames, and the points checked after
    // that fit a fall of 0.4 a frame: frame 108 comes 87 frames later, 37 - 87 * 0.4 = 2.2.
    for (int f = 1; f <= 21; ++f)
        EXPECT_NEAR(steps[f - 1], 37, 1e-6) << "frame " << f;
    EXPECT_NEAR(steps[21], 36.6, 1e-6);
    EXPECT_NEAR(steps[107], 2.2, 1e-6);
    EXPECT_NEAR(steps[108], 1.8, 1e-6);
    double laps = 0;
    // The 132 frames of the boost are added up as turns. The 21 at full speed alone give 777
    // degrees, a little over two laps.
    for (int f = 0; f < 132; ++f)
        laps += steps[static_cast<size_t>(f)] / 360;
    EXPECT_NEAR(laps, 6.9, 0.05);
    for (int f = 133; f <= 140; ++f)
        EXPECT_NEAR(steps[static_cast<size_t>(f - 1)], 0.5, 1e-6) << "frame " << f;
    EXPECT_NEAR(angleOf(0), std::fmod(l.haikei->rotation + 720, 360), 1) << "the plates ride with the belt";
}

TEST_F(LaneLook, FeverShowsItsStartTheDialTheFireAtOverSpeedAndPutsThemAwayAgain)
{
    Lane& l = build({{0, 3}});
    frames(1);
    startFever();
    for (rt::MovieClip* clip : {l.haikei, l.haikei2, l.kankin_markar}) {
        EXPECT_EQ(clip->currentFrameLabel(), "FRAME_START") << clip->name;
        EXPECT_TRUE(clip->isPlaying()) << clip->name;
    }
    EXPECT_TRUE(l.tachometer->visible);

    // A steady sweep of ten degrees a frame reaches over-speed.
    for (int f = 0; f < 400 && l.rotateManager->manualSpeedLv() < RotateManager::MANUAL_SPEED_LV_MAX; ++f)
        swipe(1, 10);
    // The search gives up after 400 frames, so a lane that never reaches over-speed fails here
    // instead of looping for good. It also stops on the very frame the level is reached, which is
    // why the burst of sparks is still there to count.
    ASSERT_EQ(l.rotateManager->manualSpeedLv(), RotateManager::MANUAL_SPEED_LV_MAX);
    EXPECT_GE(sparksShown(), 5) << "five more beside those of the top level's loop";
    EXPECT_TRUE(l.fire_eff->visible);
    EXPECT_TRUE(l.rotate_eff->visible);
    EXPECT_TRUE(l.rotate_eff->isPlaying());
    EXPECT_EQ(l.rotate_eff->currentFrame(), 2);
    EXPECT_EQ(l.tachometer->rpm_text->text(), "OVER");
    // The finger keeps sweeping so that the level is held while the fade ends and the burst burns
    // out; 13 frames cover the 12 of the fade.
    swipe(13, 10);
    EXPECT_DOUBLE_EQ(l.fire_eff->alpha, 1) << "the fire fades in over 12 frames";
    EXPECT_EQ(sparksShown(), 0) << "the top level's spark loop goes on at over-speed";

    // The finger rests: over-speed is lost, the fire fades out and the rotation effect stops.
    for (int f = 0; f < 120 && l.rotateManager->manualSpeedLv() == RotateManager::MANUAL_SPEED_LV_MAX; ++f)
        swipe(1, 0);
    ASSERT_EQ(l.rotateManager->manualSpeedLv(), 4);
    EXPECT_EQ(sparksShown(), 2);
    EXPECT_FALSE(l.rotate_eff->visible);
    EXPECT_EQ(l.rotate_eff->currentFrame(), 1);
    EXPECT_NE(l.tachometer->rpm_text->text(), "OVER");
    swipe(1, 0);
    EXPECT_LT(l.fire_eff->alpha, 1) << "the fire does not fade out";
    swipe(24, 0);
    EXPECT_FALSE(l.fire_eff->visible);

    l.mode = Lane::MODE_NORMAL;
    l.updateMode();
    EXPECT_FALSE(l.tachometer->visible) << "the dial stays up after the fever";
    for (rt::MovieClip* clip : {l.haikei, l.haikei2, l.kankin_markar})
        EXPECT_EQ(clip->currentFrameLabel(), "FRAME_END") << clip->name;
}

TEST_F(LaneLook, ASecondBoostKeepsTheBeltAtTopSpeedWithWhatTheFirstLeftAndLastsItsOwnLength)
{
    Lane& l = build();
    frames(1);
    l.startBoost();
    for (int f = 1; f <= 60; ++f)
        beltStep();
    l.startBoost();
    // 21 left of the first boost and 45 more: the step stays at 37 for 73 frames, then slows.
    for (int f = 61; f <= 133; ++f)
        ASSERT_NEAR(beltStep(), 37, 1e-6) << "frame " << f;
    EXPECT_NEAR(beltStep(), 36.8, 1e-6);
    for (int f = 135; f <= 191; ++f)
        beltStep();
    // The second boost began after frame 60, so its 132 frames end with frame 192. After 191 the
    // mode still holds, frame 192 is the last one faster than the base step and returns the lane
    // to normal, and frame 193 moves 0.5.
    EXPECT_EQ(l.mode, Lane::MODE_BOOST) << "the second boost did not last its own 132 frames";
    EXPECT_GT(beltStep(), 0.5);
    EXPECT_EQ(l.mode, Lane::MODE_NORMAL);
    EXPECT_NEAR(beltStep(), 0.5, 1e-6);
}

TEST_F(LaneLook, EachSpeedLevelShowsItsSparksAndSoundsAndRestartsTheFeverCapture)
{
    struct Case {
        const std::string* event;
        int sparks;
        bool loop;
        std::vector<int32_t> heard;
        int captures;
    };
    const Case cases[] = {
        {&RotateManager::EVENT_SPEED_LV_UP1, 1, false, {LaneSound::EFFECT_SPEEDUP}, 1},
        {&RotateManager::EVENT_SPEED_LV_UP2, 2, false, {LaneSound::EFFECT_SPEEDUP}, 1},
        {&RotateManager::EVENT_SPEED_LV_UP3, 3, false, {LaneSound::EFFECT_SPEEDUP}, 1},
        {&RotateManager::EVENT_SPEED_LV_MAX, 0, true, {LaneSound::EFFECT_SPEEDUP}, 1},
        {&RotateManager::EVENT_SPEED_LV_OVER, 5, false, {LaneSound::EFFECT_OVERREV}, 1},
        {&RotateManager::EVENT_SPEED_LV_DOWN, 0, false, {}, 0}, // below over-speed: nothing burns
    };
    for (const Case& c : cases) {
        // A new scene and lane for each row, so that captures and sparks start from none.
        scene = std::make_unique<FakeScene>(*manager, *factory, *owner);
        Lane& l = build();
        startFever();
        sounds().clear();
        l.rotateManager->dispatchEvent(*c.event);
        EXPECT_EQ(sparksShown(), c.sparks) << *c.event;
        EXPECT_EQ(sounds().played, c.heard) << *c.event;
        EXPECT_EQ(scene->feverCaptures, c.captures) << *c.event;
        swipe(4, 0); // the loop adds a spark every fourth frame
        EXPECT_EQ(sparksShown() > c.sparks, c.loop) << *c.event;
    }
}

TEST_F(LaneLook, BoardCellsShowRiceSushiAndTheDimmedPickUp)
{
    st().rank(30);
    // A cell holds 0 for plain rice, -1 for nothing and a positive number for a sushi; the two
    // fives stand ready to merge.
    setBoard({0, -1, 5, 5});
    std::unique_ptr<Base> board = makeBoard();
    Base& b = *board;
    auto layout = factory->getShariPositionMC(b.usedCells());
    for (int32_t i = 0; i < b.usedCells(); ++i) {
        rt::DisplayObject* pos = layout->getChildByName("pos" + std::to_string(i));
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(b.getSushi(i)->x, pos->x) << i;
        EXPECT_EQ(b.getShari(i)->y, pos->y) << i;
    }
    EXPECT_TRUE(b.getShari(0)->visible);
    EXPECT_FALSE(b.getSushi(0)->visible);
    EXPECT_FALSE(b.getShari(1)->visible);
    EXPECT_FALSE(b.getSushi(1)->visible);
    MC_SUSHI_Container& sushi = *b.getSushi(2);
    EXPECT_TRUE(sushi.visible);
    EXPECT_EQ(sushi.alpha, 1);
    EXPECT_EQ(sushi.sushiNo(), 5);
    EXPECT_FALSE(b.getShari(2)->visible);

    b.onSushiOver(2);
    b.play_loop();
    ASSERT_EQ(scene->baseDrags.size(), 1u);
    EXPECT_TRUE(sushi.visible);
    EXPECT_DOUBLE_EQ(sushi.alpha, 0.4) << "the picked-up cell is drawn as if it were still there";
    EXPECT_FALSE(sushi.mouseEnabled);

    // Dropped on the equal sushi: the source empties and the merge clip covers the target.
    ASSERT_TRUE(b.lvupSushi(3));
    b.selectMerge(3);
    EXPECT_FALSE(sushi.visible);
    EXPECT_FALSE(b.getSushi(3)->visible);
    MergeMC* clip = nullptr;
    for (MergeMC* m : b.mergeMCs())
        if (m->isActive())
            clip = m;
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->visible);
    EXPECT_EQ(clip->x, b.getSushi(3)->x);
    // 40 passes are enough for the merge clip to end; the target then shows the next number, two
    // fives giving a 6.
    for (int i = 0; i < 40; ++i)
        b.play_loop();
    EXPECT_FALSE(clip->visible);
    EXPECT_TRUE(b.getSushi(3)->visible);
    EXPECT_EQ(b.getSushi(3)->alpha, 1);
    EXPECT_EQ(b.getSushi(3)->sushiNo(), 6);
}

} // namespace
