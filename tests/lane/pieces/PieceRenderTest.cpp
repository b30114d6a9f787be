/*
 * Builds a whole lane and board from real pieces, draws the stage into a bitmap, saves it as a PNG
 * and reads it back. The checks run on the loaded picture, so they cover the drawing and the file
 * round trip together. They look for variety of colour, for enough painted area, and for something
 * other than background at the centre of each slot and cell.
 */
#include "PieceFixture.h"

#include "lane/pieces/LaneFireEffect.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/Shari.h"
#include "lane/pieces/ShariGauge.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "lane/pieces/SushiPlate.h"
#include "lane/pieces/Tachometer.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

using piecetest::PieceFixture;

namespace {

using PieceScreenshot = PieceFixture;

// A full lane and board of pieces on a plain test stage, drawn headless into a PNG.
TEST_F(PieceScreenshot, FullLaneAndBoardDrawIntoAPicture)
{
    auto& root = stage->addChild(std::make_unique<rt::Sprite>());
    root.graphics.beginFill(0xFFF4DE);
    root.graphics.drawRect(0, 0, 640, 1120);
    root.graphics.endFill();

    auto& lane = root.addChild(std::make_unique<rt::Sprite>());
    lane.x = 320;
    lane.y = 330;
    for (int i = 0; i < 18; ++i) {
        auto& slot = lane.addChild(std::make_unique<LaneRotateContainer>(i));
        double a = 20.0 * i * M_PI / 180;
        slot.x = std::cos(a) * 250;
        slot.y = std::sin(a) * 250;
        // Sushi numbers run from 1 to 239 in steps of 14, so the slots show different pictures.
        // Slot 5 alone gets the rare plate, number 1.
        slot._set(factory->getSushiPlate(1 + i * 14, i == 5 ? 1 : 0));
        slot._on();
    }
    auto& tacho = lane.addChild(std::make_unique<Tachometer>());
    tacho._init(37);
    tacho._set();
    // Ten calls are more than the dial's eight samples, so its average stands at a steady 30.
    for (int i = 0; i < 10; ++i)
        tacho._update(30);

    auto& stock = root.addChild(std::make_unique<PlateStock>(manager.get(), pro.get()));
    stock.x = 570;
    stock.y = 700;
    stock._init({});
    stock.setSushi(12);

    auto& base = root.addChild(std::make_unique<rt::Sprite>());
    base.x = 300;
    base.y = 860;
    // The layout only lends its positions and is not drawn. It has to live to the end, since the
    // checks below read the same children again.
    auto layout = factory->getShariPositionMC(18);
    for (int i = 0; i < 18; ++i) {
        auto* pos = layout->getChildByName("pos" + std::to_string(i));
        // Stops the case on a missing position, so the later loop can use the pointer without
        // asking again.
        ASSERT_NE(pos, nullptr);
        // Every third cell holds rice, which gives 6 rice and 12 sushi among the 18 cells.
        if (i % 3 == 0) {
            auto& rice = base.addChild(std::make_unique<Shari>(i, bdm.get()));
            rice.x = pos->x;
            rice.y = pos->y;
            rice._set();
        } else {
            auto& cell = base.addChild(std::make_unique<MC_SUSHI_Container>(i));
            cell.x = pos->x;
            cell.y = pos->y;
            cell._set(factory->getMC_SUSHI(i * 13 + 1), true);
            cell._on();
        }
    }
    auto& merge = base.addChild(std::make_unique<MergeMC>(nullptr, nullptr, factory.get()));
    merge._start(0, 40);
    // Eight steps stop short of the merge at step 13, so the picture catches the merge under way
    // and the null callbacks are not due yet.
    for (int i = 0; i < 8; ++i)
        merge.play_loop();
    auto& gauge = root.addChild(std::make_unique<ShariGauge>());
    gauge.x = 40;
    gauge.y = 1060;
    gauge.update(14, 22);
    gauge.display();
    gauge._set();
    frame(2);

    rt::BitmapData shot(640, 1120, false, 0xFF000000);
    // The stage is drawn over opaque black, so an area that the root failed to cover would not
    // pass for background.
    shot.draw(*stage);
    auto dir = std::filesystem::temp_directory_path() / "nl_pieces_shot";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "lane_and_board.png").string();
    std::string error;
    ASSERT_TRUE(shot.savePNG(file, &error)) << error;
    auto loaded = rt::BitmapData::loadPNG(file, &error);
    ASSERT_NE(loaded, nullptr) << error;

    std::set<uint32_t> colours;
    int notBackground = 0;
    // Looking at every third pixel both ways gives 214 x 374 = 80036 samples, so the 20000 asked
    // for below is about a quarter of the picture.
    for (int y = 0; y < loaded->height(); y += 3)
        for (int x = 0; x < loaded->width(); x += 3) {
            // Alpha is masked off, so the comparison is on colour alone.
            uint32_t p = loaded->getPixel32(x, y) & 0xFFFFFF;
            colours.insert(p);
            notBackground += p != 0xFFF4DE;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(notBackground, 20000);
    // Pieces stand where they were put, on a bare background: every lane slot's plate, the
    // stock's front plate and each board cell.
    auto at = [&](double x, double y) { return loaded->getPixel32(int(x), int(y)) & 0xFFFFFF; };
    for (int i = 0; i < 18; ++i) {
        double a = 20.0 * i * M_PI / 180;
        EXPECT_NE(at(320 + std::cos(a) * 250, 330 + std::sin(a) * 250), 0xFFF4DEu) << "slot " << i;
    }
    EXPECT_NE(at(570, 700), 0xFFF4DEu);
    for (int i = 0; i < 18; ++i) {
        auto* pos = layout->getChildByName("pos" + std::to_string(i));
        // Cell positions are relative to the base at 300, 860, so that offset is added to get
        // picture coordinates.
        EXPECT_NE(at(300 + pos->x, 860 + pos->y), 0xFFF4DEu) << "cell " << i;
    }
}

} // namespace
