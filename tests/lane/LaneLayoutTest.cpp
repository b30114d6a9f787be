/*
 * Checks that the lane, the board and the bin fit the symbols they are drawn from: missing
 * children raise a named error, pieces sit in the right drawing order, and number badges stay
 * clear of whatever is drawn above them. Other tests cover the board's drop area and the
 * device-dependent tub box, and the last one renders all three pieces into a picture. Most tests
 * work on geometry after _init and updatePosition, without running frames.
 */
#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/ShariGauge.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "lane/pieces/SushiNoPlate.h"
#include "platform/BitmapData.h"
#include "platform/DeviceProfile.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/LoadError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace lanetest;

namespace {

class LaneLayout : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        st().rank(30);
    }
};

// Symbols that lack a child their class needs, beside the real ones.
const char* kBrokenSymbols = R"({"symbols": {
  "TestLaneWithoutRim": {"kind": "clip", "frames": 1, "stopped": true,
                         "children": [{"name": "haikei", "symbol": "LaneHaikei"}]},
  "TestBaseWithoutHolder": {"kind": "clip", "frames": 1, "stopped": true,
                            "children": [{"name": "haikei", "symbol": "BaseHaikei"}]},
  "TestBinWithoutCancel": {"kind": "clip", "frames": 1, "stopped": true,
                           "children": [{"name": "_in", "symbol": "GomibakoBucket"}]}
}})";

TEST_F(LaneLayout, AMissingNamedChildIsALoadErrorThatNamesIt)
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    // The library is one instance shared by the whole process, so the broken symbols are loaded
    // only if an earlier test has not done so.
    if (!lib.has("TestLaneWithoutRim"))
        lib.loadString(kBrokenSymbols, "broken.json");
    struct Case {
        const char* missing;
        std::function<void()> build;
    };
    const Case cases[] = {
        {"haikei2", [] { Lane l("TestLaneWithoutRim"); }},
        {"_container", [this] { Base b(*manager, "TestBaseWithoutHolder"); }},
        {"cancel_btn", [this] { Gomibako g(*manager, *factory, "TestBinWithoutCancel"); }},
    };
    // A constructor that succeeds is a failure here, and an exception of another type is not
    // caught, so it fails the test as well. The message has to contain the child's name, so that a
    // broken layout can be found from the error alone.
    for (const Case& c : cases) {
        try {
            c.build();
            ADD_FAILURE() << "built without " << c.missing;
        } catch (const rt::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos) << e.what();
        }
    }
}

TEST_F(LaneLayout, TheLaneAndTheBoardPlaceEveryPieceTheirSymbolsName)
{
    Lane lane;
    lane._init(*scene);
    for (rt::DisplayObject* o : std::vector<rt::DisplayObject*>{lane.haikei, lane.haikei2, lane.kankin_markar,
                                                                lane.rotate_eff, lane.wasabifire_eff, lane.fillStart_mc,
                                                                lane.rarePlateStart_mc, lane.newYokoku_mc})
        EXPECT_EQ(o->parent(), &lane) << o->name;
    // The clips that rest until played start hidden; the cash-in marker sits at the cash-in angle.
    EXPECT_FALSE(lane.rotate_eff->visible);
    EXPECT_FALSE(lane.fillStart_mc->visible);
    EXPECT_FALSE(lane.rarePlateStart_mc->visible);
    EXPECT_FALSE(lane.wasabifire_eff->visible);
    // The cash-in angle points straight left: one radius from the centre, at height 0.
    EXPECT_EQ(lane.kankin_markar->x, -Lane::RADIUS);
    EXPECT_EQ(lane.kankin_markar->y, 0);
    // The plates run above the belt and below the preview.
    EXPECT_LT(lane.getChildIndex(*lane.haikei2), lane.getChildIndex(*lane.rotations[0]));
    // A higher child index is drawn later and so lies on top. Slot 17 is compared with the preview
    // and slot 0 with the belt.
    EXPECT_LT(lane.getChildIndex(*lane.rotations[17]), lane.getChildIndex(*lane.newYokoku_mc));

    Base base(*manager);
    base._init(*scene);
    EXPECT_LT(base.getChildIndex(*base.getSushi(17)), base.getChildIndex(*base.mergeYokoku_mc));
    EXPECT_FALSE(base.sharihoudai_mc->visible);
    EXPECT_TRUE(base.time_text != nullptr);
}

// Fault mended: the drag area is the board's drawn background, not an empty sprite of 0 x 0, so
// a board sushi dropped back over its own cell counts as inside the board.
TEST_F(LaneLayout, EveryNumberBadgeOfEveryBoardLayoutLiesOnTheBoardClearOfWhatIsDrawnAboveTheCells)
{
    // Three digits make the widest badge; the highest rank of each cell count lays out its board.
    std::map<int32_t, int32_t> rankOfCount;
    // Ranks run upwards and a later one overwrites the entry for the same cell count, which leaves
    // the highest rank for each count.
    for (int32_t rank = Pro::RANK_MIN; rank <= Pro::RANK_MAX; ++rank)
        rankOfCount[pro->getRankShariNo(rank)] = rank;
    // Makes sure that the loop below really sees many layouts and does not pass on an almost empty
    // map.
    ASSERT_GT(rankOfCount.size(), 10u);
    for (auto [count, rank] : rankOfCount) {
        SCOPED_TRACE("rank " + std::to_string(rank) + ", " + std::to_string(count) + " cells");
        st().rank(rank);
        // Every cell holds sushi 188, so each used cell shows a three-digit badge.
        setBoard(std::vector<int32_t>(Base::GRID_NUM, 188));
        std::unique_ptr<Base> board = makeBoard();
        Base& b = *board;
        ASSERT_EQ(b.usedCells(), count);
        // What the board draws over its cells: the stock gauge while the dispenser works, the
        // Raining Rice countdown while it runs, the dispenser's button during its cool-down.
        b.shari_gauge->_set();
        b.sharihoudai_mc->visible = true;
        // All rectangles are measured in the board's own coordinates, so they can be compared
        // without converting.
        const rt::Rectangle onBoard = b.haikei->getBounds(&b);
        const std::pair<const char*, rt::Rectangle> above[] = {
            {"the rice gauge", b.shari_gauge->getBounds(&b)},
            {"the Raining Rice countdown", b.sharihoudai_mc->getBounds(&b)},
            {"the dispenser button", rt::child(*b.shariMachine_panel, "open_btn").getBounds(&b)},
        };
        for (int32_t i = 0; i < count; ++i) {
            const MC_SUSHI_Container& cell = *b.getSushi(i);
            // A hidden cell or badge would make the checks below meaningless, so the test stops
            // here.
            ASSERT_TRUE(cell.visible && cell.number_mc->visible) << "cell " << i;
            rt::Rectangle badge = cell.number_mc->getBounds(&b);
            // A badge may touch the edge of the background but not cross it.
            EXPECT_TRUE(badge.x >= onBoard.x && badge.right() <= onBoard.right() && badge.y >= onBoard.y &&
                        badge.bottom() <= onBoard.bottom())
                << "cell " << i << " badge off the board at x " << badge.x;
            for (auto& [what, r] : above)
                EXPECT_FALSE(badge.intersects(r)) << "cell " << i << " badge under " << what << " at x " << badge.x;
        }
    }
}

TEST_F(LaneLayout, ADropOverTheBoardsCellsCountsAsInsideTheBoard)
{
    Base& b = owner->addChild(std::make_unique<Base>(*manager));
    b._init(*scene);
    b.updatePosition();
    rt::Rectangle area = b.haikei->getBounds(&b);
    ASSERT_GT(area.width, 500);
    ASSERT_GT(area.height, 200);
    // The probe is a square of 20 drawn around its own origin, so setting x and y places its
    // centre.
    rt::Sprite holder;
    holder.graphics.beginFill(0);
    holder.graphics.drawRect(-10, -10, 20, 20);
    holder.graphics.endFill();
    auto probe = [&](double x, double y) {
        holder.x = x;
        holder.y = y;
        return b.isInDragArea(holder);
    };
    for (int32_t cell : {0, 5, 17}) {
        MC_SUSHI_Container* c = b.getSushi(cell);
        EXPECT_TRUE(probe(c->x, c->y)) << cell;
    }
    // Truncation goes towards zero: a left edge at -300.5 becomes -300, which is still inside, and
    // one less is -301, outside.
    EXPECT_TRUE(probe(std::trunc(area.x), 0)) << "the edge belongs to the area";
    // The square still reaches into the area from here, so the answer depends on the holder's
    // position and not on whether the two overlap.
    EXPECT_FALSE(probe(std::trunc(area.x) - 1, 0));
    EXPECT_FALSE(probe(0, std::trunc(area.bottom()) + 1));
}

// Fault mended: the dispenser panel reads the device's maker from the device profile, so the
// rice-tub box stays hidden on Android (the board used to hand it an empty maker text).
TEST_F(LaneLayout, TheRiceTubBoxFollowsTheDeviceMaker)
{
    // The current profile is global. The loop uses EXPECT and not ASSERT, so the test goes on
    // after a failed check and still restores the saved profile at the end.
    rt::DeviceProfile saved = rt::DeviceProfile::current();
    st().ohitsuNum(3);
    for (const char* name : {"android", "ios"}) {
        rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named(name));
        // The board is built anew after each switch, so its panel sees the profile under test from
        // the start.
        Base b(*manager);
        b._init(*scene);
        b.shariMachine_panel->_set();
        b.shariMachine_panel->call_panel_opened();
        EXPECT_EQ(b.shariMachine_panel->ohitsuUseWaku->visible, std::string(name) == "ios") << name;
    }
    rt::DeviceProfile::setCurrent(saved);
}

TEST_F(LaneLayout, LaneBoardAndBinDrawFromTheirSymbols)
{
    rt::Sprite& root = *owner;
    // Covers the whole picture with one known colour, so a pixel that differs from it at the end
    // must have been drawn over by a piece.
    root.graphics.beginFill(0xFCE9C8);
    root.graphics.drawRect(0, 0, 640, 1120);
    root.graphics.endFill();
    std::vector<std::pair<int32_t, int32_t>> slots;
    // Leaves slots 3, 7, 11 and 15 empty and puts sushi 1 + 5i on the others: 1 on slot 0, 6 on
    // slot 1, 86 on slot 17.
    for (int32_t i = 0; i < 18; i += 1)
        if (i % 4 != 3)
            slots.emplace_back(i, 1 + i * 5);
    // setLane resets all plates to 0, so the different plate on slot 2 has to be set after it.
    setLane(slots);
    (*st().platesAtLane)[2] = 1;
    // Mixes the three kinds of cell: cell 0 has rice, cell 1 is empty, cells 2 and 3 hold sushi 4
    // and 5, and cell 4 has rice again.
    for (size_t i = 0; i < 18; ++i)
        (*st().sushisAtBase)[i] = i % 4 == 0 ? 0 : i % 4 == 1 ? -1 : static_cast<int32_t>(i + 2);
    Lane& lane = root.addChild(std::make_unique<Lane>());
    lane.x = 320;
    lane.y = 800;
    lane._init(*scene);
    Base& base = root.addChild(std::make_unique<Base>(*manager));
    base.x = 320;
    base.y = 330;
    base._init(*scene);
    base.updatePosition();
    base.getSushi(2)->visible = true;
    // No plate is dragged in this test, so both merge previews are placed and set by hand to get
    // them into the picture.
    base.mergeYokoku_mc->x = base.getSushi(2)->x;
    base.mergeYokoku_mc->y = base.getSushi(2)->y;
    base.mergeYokoku_mc->_set(4);
    lane.newYokoku_mc->x = lane.rotations[4]->x;
    lane.newYokoku_mc->y = lane.rotations[4]->y;
    lane.newYokoku_mc->_set(21);
    lane.kankin_markar->gotoAndPlay("FRAME_START");
    Gomibako& bin = root.addChild(std::make_unique<Gomibako>(*manager, *factory));
    bin.x = 320;
    bin.y = 800;
    // The marker stays at (0, 0), since the bin never slides in this test.
    rt::Sprite marker;
    bin._init(lane, base, nullptr, marker);
    for (int i = 0; i < 6; ++i) {
        lane.play_loop();
        base.play_loop();
        tick();
        stage_->runFrame();
    }
    rt::BitmapData shot(640, 1120, false, 0xFF000000);
    shot.draw(*stage_);
    // The picture goes to the temporary directory for a person to look at, and each run writes it
    // under the same name. The test fails if it can't be saved.
    auto dir = std::filesystem::temp_directory_path() / "nl_game_pieces";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(shot.savePNG((dir / "lane_board_bin.png").string(), &error)) << error;
    // Masks the alpha away, so that only red, green and blue are compared with the fill colour.
    auto at = [&](double x, double y) { return shot.getPixel32(int(x), int(y)) & 0xFFFFFF; };
    // Samples (610, 800), which is 290 to the right of the lane's centre. The board is sampled at
    // (20, 330), 300 to the left of its own centre.
    EXPECT_NE(at(320 + 250 + 40, 800), 0xFCE9C8u) << "the belt is drawn";
    EXPECT_NE(at(320 - 300, 330), 0xFCE9C8u) << "the board's background is drawn";
}

} // namespace
