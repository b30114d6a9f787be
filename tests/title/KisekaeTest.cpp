/*
 * Plays with the title screen's plating toy through simulated presses, drags and frames, and
 * checks the belt, the board and the saved layout. A typical test enters a title with a prepared
 * record, carries a sushi from the belt or from a place on the board, and lets go. The release
 * places the piece, lets it fall or discards it, and the outcome is read both from the panel and
 * from the record's three parallel layout vectors, where a sushi number of -1 marks a free place.
 * Board positions are panel units and become stage points before they reach the pointer helpers.
 */
#include "title/TitleFixture.h"

#include "lane/pieces/DragContainer.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Sprite.h"
#include "title/KisekaePanel.h"
#include "title/KisekaeSushiBelt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using titletest::TitleFixture;

struct PlatingToy : TitleFixture {
    // Enters a title with design 1, in which the toy is stepped, and returns its panel. `more`
    // runs after the defaults, so it can override them or fill in a layout. A second call builds a
    // new title on the record as the first one left it.
    KisekaePanel& toy(int32_t newest = 40, const std::function<void(States&)>& more = {})
    {
        TitleScene& t = enterTitle([&](States& s) {
            s.newDesignInitFlg(1);
            s.newestSushiNo(newest);
            s.titleDesign(1);
            if (more)
                more(s);
        });
        return *t.design_type_kisekae;
    }
    // `place` is the index, 0 to 29, shared by the three layout vectors; x and y are panel units.
    struct Placed {
        int32_t place, sushiNo, x, y;
    };
    // A saved layout of just these pieces.
    static std::function<void(States&)> board(std::vector<Placed> pieces)
    {
        // The pieces are captured by copy, because the returned function runs after the argument
        // is gone.
        return [pieces](States& s) {
            // All 30 places are emptied first, so a piece from an earlier layout cannot remain
            // beside the listed ones.
            for (size_t i = 0; i < 30; ++i)
                (*s.titlePutSushiNo)[i] = -1;
            for (const Placed& p : pieces) {
                auto i = static_cast<size_t>(p.place);
                (*s.titlePutSushiNo)[i] = p.sushiNo;
                (*s.titlePutSushiPosX)[i] = p.x;
                (*s.titlePutSushiPosY)[i] = p.y;
            }
        };
    }
    // The stage point of a point of the panel.
    static rt::Point at(KisekaePanel& p, double x, double y) { return p.localToGlobal({x, y}); }
    // A sushi taken off the belt and carried to hang over a point of the panel, then let go.
    void beltTo(KisekaePanel& p, rt::Point to)
    {
        // Containers near either end of the belt are passed over, and the first match in index
        // order is used, whichever sushi it carries. A caller that needs the number has to read it
        // from the panel afterwards.
        const KisekaeSushiBelt::BeltContainer* c = nullptr;
        for (const auto& b : p.belt().containers())
            if (b.active && b.mc->x > 100 && b.mc->x < 540) {
                c = &b;
                break;
            }
        // A fatal assertion leaves just this helper, so the calling test goes on without a drag.
        ASSERT_NE(c, nullptr);
        // The press is on the container's own origin; `to` is where the piece ends up, not the
        // finger.
        drag(c->mc->localToGlobal({0, 0}), at(p, to.x, to.y));
    }
    // The places taken, by index.
    static std::vector<int32_t> taken(const KisekaePanel& p)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < KisekaePanel::PUT_MC_NUM; ++i)
            if (p.putMCStat(i))
                out.push_back(i);
        return out;
    }
    static int32_t falling(const KisekaePanel& p)
    {
        // The sum is a count as long as a falling piece reports 1 and a free slot 0.
        int32_t n = 0;
        for (int32_t i = 0; i < KisekaePanel::FALL_MC_NUM; ++i)
            n += p.fallMCStat(i);
        return n;
    }
};

// The count is the number of whole 90-unit spacings in the distance plus one, whichever end comes
// first. 540 and 545 units both give 6 + 1, 600 down to 60 gives the same, and -45 to 685 is 730
// units, 8 whole spacings, so 9.
TEST_F(PlatingToy, TheBeltHoldsOneContainerPer90UnitsOfItsLength)
{
    EXPECT_EQ(KisekaeSushiBelt::containerNum(0, 540), 7u);
    EXPECT_EQ(KisekaeSushiBelt::containerNum(0, 545), 7u);
    EXPECT_EQ(KisekaeSushiBelt::containerNum(600, 60), 7u);
    EXPECT_EQ(KisekaeSushiBelt::containerNum(-45, 685), 9u);
    KisekaePanel& p = toy();
    const KisekaeSushiBelt& b = p.belt();
    EXPECT_EQ(b.muki, KisekaeSushiBelt::MUKI_RIGHT);
    EXPECT_EQ(b.CONTAINER_NUM, 9u);
    EXPECT_EQ(rt::findChild(b, "start_marker"), nullptr) << "the markers are read and removed";
}

// At 5 units a step, 90 units take 18 steps. The belt starts full at -45, 45, 135 and so on, so
// the first newcomer is due at step 19: its forerunner then stands at 50 and it moves from -45 to
// -40. The next ones follow at 37 and 55.
TEST_F(PlatingToy, NewSushiComeEvery18StepsOneSpacingBehindAndTheBackgroundRepeatsEvery90)
{
    TitleScene& t = enterTitle([](States& s) {
        s.newDesignInitFlg(1);
        s.newestSushiNo(1);
        s.titleDesign(0); // the toy is built but not stepped
    });
    KisekaeSushiBelt& b = t.design_type_kisekae->belt();
    ASSERT_EQ(b.frameCount, 0);
    for (const auto& c : b.containers())
        EXPECT_EQ(c.sushiNo, 1) << "with only sushi 1 made, the belt carries only sushi 1";
    for (size_t i = 0; i < b.containers().size(); ++i)
        EXPECT_DOUBLE_EQ(b.containers()[i].mc->x, -45 + 90.0 * i);
    double home = b.haikeiHomeX();
    std::vector<int> newAt;
    for (int step = 1; step <= 60; ++step) {
        // Containers are told apart by the address of their clip: one that was inactive before the
        // step and is active after it has just been put on.
        std::set<const rt::MovieClip*> before;
        for (const auto& c : b.containers())
            if (c.active)
                before.insert(c.mc);
        double startX = 0;
        b.play_loop();
        for (const auto& c : b.containers())
            if (c.active && !before.count(c.mc)) {
                newAt.push_back(step);
                startX = c.mc->x;
            }
        if (startX != 0) {
            EXPECT_DOUBLE_EQ(startX, -45 + 5) << "it starts at the start marker and moves with the others";
        }
        double off = b.haikei().x - home;
        EXPECT_GT(off, 0);
        EXPECT_LE(off, 90);
        // The offset is 5 at step 1, 90 at step 18 and 5 again at step 19, so it reaches 90 but
        // not 0.
        EXPECT_DOUBLE_EQ(off, ((step - 1) % 18 + 1) * 5.0) << "step " << step;
    }
    EXPECT_EQ(newAt, (std::vector<int>{19, 37, 55}));
}

// `c` refers to the live containers, so their state can be read after each pick; positions and
// numbers are noted first, since a pick resets the number to -1. Containers stand 90 apart, so 45
// from one is 45 from the next. A taken one no longer counts, and the same press then yields its
// neighbour.
TEST_F(PlatingToy, APressTakesTheFirstSushiWithin50UnitsOffTheBelt)
{
    TitleScene& t = enterTitle([](States& s) {
        s.newDesignInitFlg(1);
        s.newestSushiNo(96);
    });
    KisekaeSushiBelt& b = t.design_type_kisekae->belt();
    const auto& c = b.containers();
    const int32_t x1 = static_cast<int32_t>(c[1].mc->x), x3 = static_cast<int32_t>(c[3].mc->x);
    const int32_t no1 = c[1].sushiNo, no2 = c[2].sushiNo, no3 = c[3].sushiNo;
    EXPECT_EQ(b.pickSushi(x1 + 45, 0), no1) << "45 from two of them: the first in index order";
    EXPECT_FALSE(c[1].active);
    EXPECT_FALSE(c[1].mc->visible);
    EXPECT_EQ(c[1].sushiNo, -1);
    EXPECT_EQ(b.pickSushi(x1 + 45, 0), no2);
    EXPECT_EQ(b.pickSushi(x3, 51), -1);
    // 30 across and 40 down are exactly 50 units, which still counts, while 51 straight down did
    // not.
    EXPECT_EQ(b.pickSushi(x3 + 30, 40), no3) << "exactly 50 away";
}

TEST_F(PlatingToy, APieceDroppedOnTheBoardStaysAndBesideItFallsAway)
{
    KisekaePanel& p = toy();
    const rt::Rectangle r = p.itaRect();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(rt::findChild(p, "ita_area"), nullptr);
    EXPECT_EQ(rt::findChild(p, "wasabi_area"), nullptr);
    // On the board's very edge it lands; one unit outside it falls.
    beltTo(p, {r.left(), r.bottom()});
    ASSERT_EQ(taken(p), std::vector<int32_t>{0});
    EXPECT_DOUBLE_EQ(p.putMC(0).x, r.left());
    EXPECT_DOUBLE_EQ(p.putMC(0).y, r.bottom());
    EXPECT_GT((*p.putMCSushiNo())[0], 0);
    EXPECT_EQ((*st().titlePutSushiNo)[0], (*p.putMCSushiNo())[0]) << "the record's own vector";
    // The record keeps whole units, so the position is cut. Places without a piece hold the two
    // free-position constants.
    EXPECT_EQ((*st().titlePutSushiPosX)[0], static_cast<int32_t>(r.left()));
    EXPECT_EQ((*st().titlePutSushiPosX)[1], KisekaePanel::FREE_POS_X);
    EXPECT_EQ((*st().titlePutSushiPosY)[1], KisekaePanel::FREE_POS_Y);
    beltTo(p, {r.left() - 1, r.top() + 100});
    EXPECT_EQ(taken(p).size(), 1u);
    EXPECT_EQ(falling(p), 1);
}

TEST_F(PlatingToy, FallingPiecesTurnByTheirHalfOfTheStageAndFadeOut)
{
    KisekaePanel& p = toy();
    const rt::Rectangle r = p.itaRect();
    beltTo(p, {600, r.bottom() + 40}); // right and below the board: in front, clockwise
    beltTo(p, {40, r.top() - 20});     // left and above it: behind the board, the other way
    // Fall slots are filled in order of release: 0 is the right piece, 1 the left one.
    ASSERT_EQ(falling(p), 2);
    rt::Sprite& right = p.fallMC(0);
    rt::Sprite& left = p.fallMC(1);
    EXPECT_EQ(right.parent(), &p.layer_front());
    EXPECT_EQ(left.parent(), &p.layer_back());
    // A lower child index is drawn first, so pieces in the back layer pass behind the board.
    EXPECT_LT(p.getChildIndex(p.layer_back()), p.getChildIndex(p.ita_mc()));
    // Noted before the frame, because the checks measure the change made by one step.
    double ry = right.y, rr = right.rotation, lr = left.rotation, ra = right.alpha;
    frame();
    EXPECT_DOUBLE_EQ(right.y - ry, KisekaePanel::FALL_SPEED);
    EXPECT_DOUBLE_EQ(right.rotation - rr, KisekaePanel::FALL_ROTATE);
    EXPECT_DOUBLE_EQ(left.rotation - lr, -KisekaePanel::FALL_ROTATE);
    EXPECT_NEAR(ra - right.alpha, KisekaePanel::FALL_ALPHADEF, 1e-9);
    frames(30);
    EXPECT_EQ(falling(p), 0);
    EXPECT_FALSE(right.visible);
}

// The first press, at 259, is 41 units from piece 3 and 71 from piece 5. The second, at 325, is 25
// from piece 3 and 5 from piece 5, and still lifts piece 3.
TEST_F(PlatingToy, APressTakesUpTheFirstPlacedPieceWithin40Units)
{
    KisekaePanel& p = toy(40, board({{3, 7, 300, 500}, {5, 8, 330, 500}}));
    EXPECT_EQ(taken(p), (std::vector<int32_t>{3, 5}));
    EXPECT_FALSE(p.katazukeFlg()) << "a rebuilt layout is not pushed apart";
    // 41 units to the left of piece 3 is too far from both (its picture is still under the finger).
    down(at(p, 259, 500));
    frame();
    EXPECT_FALSE(p.dragContainer().isActive());
    up(at(p, 259, 500));
    // Within 40 of both: the lower index, not the nearer one.
    down(at(p, 325, 500));
    frame();
    ASSERT_TRUE(p.dragContainer().isActive());
    EXPECT_EQ(p.dragContainer().sushiPlate()->sushiNo(), 7);
    // The carried plate hangs PICK_OFFSET_Y above the finger. The container's y is compared in
    // stage units, hence the conversion.
    EXPECT_DOUBLE_EQ(p.dragContainer().y, at(p, 0, 500 - KisekaePanel::PICK_OFFSET_Y).y);
    EXPECT_EQ(taken(p), std::vector<int32_t>{5});
    // Lifting a piece frees its place in the record at once, before it is put down again.
    EXPECT_EQ((*st().titlePutSushiNo)[3], -1);
    up(at(p, 325, 500));
}

TEST_F(PlatingToy, AFullBoardDiscardsTheNextPieceAndKeepsItsLayout)
{
    std::vector<Placed> full;
    // Six columns 80 apart and five rows 50 apart: piece 7, for example, stands at 190, 450.
    for (int32_t i = 0; i < 30; ++i)
        full.push_back({i, 1 + i, 110 + 80 * (i % 6), 400 + 50 * (i / 6)});
    KisekaePanel& p = toy(40, board(full));
    ASSERT_EQ(taken(p).size(), 30u);
    // These are copies, so the layout after the drop can be compared with the earlier one in all
    // 30 places.
    std::vector<int32_t> nos = *st().titlePutSushiNo, xs = *st().titlePutSushiPosX, ys = *st().titlePutSushiPosY;
    beltTo(p, {320, 420});
    EXPECT_EQ(falling(p), 0) << "it vanishes";
    EXPECT_FALSE(p.dragContainer().isActive());
    EXPECT_EQ(*st().titlePutSushiNo, nos);
    EXPECT_EQ(*st().titlePutSushiPosX, xs);
    EXPECT_EQ(*st().titlePutSushiPosY, ys);
}

TEST_F(PlatingToy, APiecePutDownPushesThePiecesAboveItAwayUntilNoneTouches)
{
    KisekaePanel& p = toy(40, board({{0, 5, 300, 520}}));
    beltTo(p, {300, 540});
    ASSERT_EQ(taken(p), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(p.katazukeFlg());
    // The first push, in the frame of the release: (50 - 20) / 50 x 20 = 12 up; the lower piece
    // stands. The next: (50 - 32) / 50 x 32.
    EXPECT_DOUBLE_EQ(p.putMC(0).y, 508);
    EXPECT_DOUBLE_EQ(p.putMC(1).y, 540);
    frame();
    EXPECT_DOUBLE_EQ(p.putMC(0).y, 508 - 11.52);
    EXPECT_DOUBLE_EQ(p.putMC(1).y, 540);
    // By the same rule the distance still missing, e, becomes e x e / 50 with each push: 30, 18,
    // 6.48, 0.84, 0.014. It soon vanishes in rounding, far inside the limit of 200 frames.
    runUntil([&] { return !p.katazukeFlg(); }, 200);
    EXPECT_GE(p.putMC(1).y - p.putMC(0).y, KisekaePanel::MONO_COLLIDER_RADIUS);
    EXPECT_DOUBLE_EQ(p.putMC(0).x, 300);
    EXPECT_DOUBLE_EQ(p.putMC(1).y, 540);
}

// The push is scaled by the distance itself, so at distance 0 it is (50 - 0) / 50 x 0 = 0. Neither
// piece moves, they go on touching, and the flag stays set.
TEST_F(PlatingToy, TwoPiecesOnOnePointStayTogetherAndKeepPushing)
{
    KisekaePanel& p = toy(40, board({{0, 5, 300, 500}}));
    beltTo(p, {300, 500});
    ASSERT_EQ(taken(p).size(), 2u);
    frames(20);
    EXPECT_TRUE(p.katazukeFlg());
    EXPECT_DOUBLE_EQ(p.putMC(0).y, 500);
    EXPECT_DOUBLE_EQ(p.putMC(1).y, 500);
}

TEST_F(PlatingToy, APiecePushedOffTheBoardFalls)
{
    // The board's top edge is at 370 in the layout.
    KisekaePanel& p = toy(40, board({{0, 5, 300, 372}}));
    const double top = p.itaRect().top();
    ASSERT_DOUBLE_EQ(top, 370);
    // The pieces are 10 apart, so the first push is (50 - 10) / 50 x 10 = 8. It takes piece 0 from
    // 372 to 364, past the edge at 370, while the dropped piece keeps place 1.
    beltTo(p, {300, 382});
    frames(3);
    EXPECT_EQ(taken(p), std::vector<int32_t>{1});
    EXPECT_EQ(falling(p), 1);
    EXPECT_EQ((*st().titlePutSushiNo)[0], -1) << "the record shows the freed place at once";
    EXPECT_GE(p.fallMC(0).y, top - KisekaePanel::KATAZUKE_MARGIN) << "never beyond the widened bounds";
    EXPECT_EQ(p.fallMC(0).parent(), &p.layer_back()) << "above the board it falls behind it";
}

TEST_F(PlatingToy, TheCondimentsFollowTheFingerButNeverLeaveTheirArea)
{
    KisekaePanel& p = toy();
    const rt::Rectangle area = p.wasabiAreaRect();
    rt::DisplayObject& w = p.wasabi();
    rt::Point from = w.localToGlobal({0, 0});
    down(from);
    frame();
    EXPECT_TRUE(p.wasabiDragFlg());
    moveTo(at(p, 200, 600));
    EXPECT_DOUBLE_EQ(w.x, 200);
    EXPECT_DOUBLE_EQ(w.y, 600 - KisekaePanel::PICK_OFFSET_Y);
    // The clamp holds the picture's edges, not its centre, inside the area, and treats x and y
    // separately. This target ends in the lower left corner, the next one in the upper right.
    moveTo(at(p, -300, 2000));
    EXPECT_DOUBLE_EQ(w.x - w.width() / 2, area.left());
    EXPECT_DOUBLE_EQ(w.y + w.height() / 2, area.bottom());
    moveTo(at(p, 700, 300));
    EXPECT_DOUBLE_EQ(w.x + w.width() / 2, area.right());
    EXPECT_DOUBLE_EQ(w.y - w.height() / 2, area.top());
    up(at(p, 700, 300));
    EXPECT_FALSE(p.wasabiDragFlg());
    EXPECT_EQ(st().titlePutWasabiX(), static_cast<int32_t>(w.x));
    EXPECT_EQ(st().titlePutWasabiY(), static_cast<int32_t>(w.y));
    // While a piece is carried the ginger does not start to move.
    rt::Point g = p.gari().localToGlobal({0, 0});
    // The carry is set directly and without a plate, so that the press on the ginger meets a carry
    // already under way.
    p.dragContainer()._set(nullptr, 0, 0);
    down(g);
    frame();
    EXPECT_FALSE(p.gariDragFlg());
    up(g);
}

TEST_F(PlatingToy, TheLayoutIsWrittenAtEveryReleaseAndRebuiltAtTheNextTitle)
{
    KisekaePanel& p = toy();
    const rt::Rectangle r = p.itaRect();
    // The two drops are 300 units apart sideways, too far to push each other, so both pieces are
    // expected back exactly where they were let go.
    beltTo(p, {150, r.top() + 60});
    beltTo(p, {450, r.top() + 160});
    ASSERT_EQ(taken(p).size(), 2u);
    int32_t no0 = (*st().titlePutSushiNo)[0], no1 = (*st().titlePutSushiNo)[1];
    runUntil([&] { return !p.katazukeFlg(); });
    tap(at(p, 600, 800)); // a release that carries nothing saves too
    // No layout is passed here, so the pieces on the new panel come from the record alone.
    KisekaePanel& again = toy();
    ASSERT_EQ(taken(again), (std::vector<int32_t>{0, 1}));
    EXPECT_DOUBLE_EQ(again.putMC(0).x, 150);
    EXPECT_DOUBLE_EQ(again.putMC(1).y, r.top() + 160);
    EXPECT_EQ((*again.putMCSushiNo())[0], no0);
    EXPECT_EQ((*again.putMCSushiNo())[1], no1);
    EXPECT_FALSE(again.katazukeFlg());
    shoot("design1_layout");
}

TEST_F(PlatingToy, AReleaseOverATitleButtonLeavesThePieceCarriedUntilTheNext)
{
    KisekaePanel& p = toy();
    TitleScene& t = *dynamic_cast<TitleScene*>(main->sceneController->currentSceneObject());
    const KisekaeSushiBelt::BeltContainer* c = nullptr;
    // Without a break the last match is kept, unlike in beltTo; the test needs just some sushi on
    // the open belt.
    for (const auto& b : p.belt().containers())
        if (b.active && b.mc->x > 200 && b.mc->x < 500)
            c = &b;
    ASSERT_NE(c, nullptr);
    rt::Point from = c->mc->localToGlobal({0, 0});
    down(from);
    frame();
    ASSERT_TRUE(p.dragContainer().isActive());
    rt::Point share = onStage(*t.share_btn);
    moveTo(share);
    up(share);
    EXPECT_TRUE(p.dragContainer().isActive()) << "the panel heard no release";
    tap(at(p, 320, 700));
    EXPECT_FALSE(p.dragContainer().isActive());
    // The piece may land or fall at this point; either will do, as long as it is there exactly
    // once.
    EXPECT_EQ(falling(p) + static_cast<int32_t>(taken(p).size()), 1);
}

} // namespace
