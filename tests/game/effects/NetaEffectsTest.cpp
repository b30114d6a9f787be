/*
 * Checks the flight of a topping onto a rice cell of the board. displayNeta takes a flight from a
 * small pool and sends it from a fixed spot to the cell. Only when it lands is the cell redrawn,
 * so that the rice gives way to the finished sushi. The fixture builds a real board on the lane
 * scene and steps the layer and the stage together.
 */
#include "lane/LaneFixture.h"

#include "game/effects/NetaEffLayer.h"
#include "game/effects/NetaPutEffect.h"
#include "lane/Base.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/Shari.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

using namespace lanetest;

namespace {

// Builds the board first, because the layer is given it at _init.
class NetaEffects : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        st().rank(30);
        // The 18 numbers are cleared before the board is made from the manager, so no cell starts
        // out with a sushi from the saved state.
        for (size_t i = 0; i < 18; ++i)
            (*st().sushisAtBase)[i] = 0;
        base = &owner->addChild(std::make_unique<Base>(*manager));
        // The board is moved off the stage's origin, so a landing point worked out in the board's
        // own coordinates would miss its cell.
        base->x = 320;
        base->y = 330;
        base->_init(*scene);
        base->updatePosition();
        // The layer lies at the stage's origin, as in the scene; the board does not.
        layer = &stage_->addChild(std::make_unique<NetaEffLayer>());
        // An unnamed type with only the board in it is all that the layer's _init needs as a
        // scene.
        struct {
            Base* base;
        } gameScene{base};
        layer->_init(gameScene);
    }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            layer->play_loop();
            tick();
        }
    }
    // A tapped rice cell just given its topping.
    MC_SUSHI_Container& topped(int32_t cell, int32_t sushiNo)
    {
        // The board's data has the sushi from here on, but the cell's picture stays hidden until a
        // redraw.
        base->setGridSushiNo(cell, sushiNo);
        return *base->getSushi(cell);
    }

    Base* base = nullptr;
    NetaEffLayer* layer = nullptr;
};

TEST_F(NetaEffects, AFlightLandsOnItsCellAfterSixFramesAndTheCellTurnsToSushi)
{
    MC_SUSHI_Container& cell = topped(4, 7);
    ASSERT_TRUE(layer->displayNeta(cell, 7));
    NetaPutEffect* flight = layer->effects().getActiveEffects<NetaPutEffect>().at(0);
    EXPECT_EQ(flight->x, layer->spot().x);
    EXPECT_EQ(flight->y, layer->spot().y);
    ASSERT_NE(flight->picture().bitmapData, nullptr);
    EXPECT_EQ(flight->picture().bitmapData, bitmaps->getNetaBd(7));
    // Half the width to the left of the flight's own point, so the picture is centred on it.
    EXPECT_DOUBLE_EQ(flight->picture().x, -flight->picture().bitmapData->width() / 2.0);
    step(5);
    EXPECT_TRUE(base->getShari(4)->visible) << "the rice shows until the topping lands";
    EXPECT_FALSE(cell.visible);
    // Taken in stage coordinates, which are also the layer's, and before the landing redraws the
    // cell.
    rt::Rectangle b = cell.getBounds(stage_.get());
    step(1);
    EXPECT_FALSE(flight->isActive());
    // The landing point is the cell's centre less 30 units on both axes.
    EXPECT_DOUBLE_EQ(flight->x, b.x + b.width / 2 - 30);
    EXPECT_DOUBLE_EQ(flight->y, b.y + b.height / 2 - 30);
    EXPECT_DOUBLE_EQ(flight->scaleX, 1.7);
    EXPECT_FALSE(base->getShari(4)->visible);
    EXPECT_TRUE(cell.visible) << "redrawn in the landing frame";
}

// The refusal is reported as false. All five flights started together, so six steps free them all.
TEST_F(NetaEffects, FiveFlightsAtMostAndASixthTapGetsNone)
{
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(layer->displayNeta(topped(i, 3), 3)) << i;
    EXPECT_FALSE(layer->displayNeta(topped(5, 3), 3));
    EXPECT_EQ(layer->effects().getActiveEffects<NetaPutEffect>().size(), 5u);
    step(6);
    EXPECT_TRUE(layer->effects().getActiveEffects<NetaPutEffect>().empty());
    EXPECT_TRUE(layer->displayNeta(topped(6, 3), 3)) << "a flight is free again";
}

TEST_F(NetaEffects, AToppingWithoutAPictureStillRedrawsItsCell)
{
    MC_SUSHI_Container& cell = topped(2, 5);
    // Number 400 has no picture. The flight still starts and carries a null bitmap, because the
    // redraw of the cell depends on its landing.
    ASSERT_TRUE(layer->displayNeta(cell, 400));
    EXPECT_EQ(layer->effects().getActiveEffects<NetaPutEffect>().at(0)->picture().bitmapData, nullptr);
    step(6);
    EXPECT_TRUE(cell.visible);
}

// _remove comes in mid-flight. The six steps that would have brought the landing must then leave
// the cell as it was: sushi hidden, rice showing.
TEST_F(NetaEffects, AfterRemoveALandingRedrawsNothing)
{
    MC_SUSHI_Container& cell = topped(1, 9);
    layer->displayNeta(cell, 9);
    layer->_remove();
    step(6);
    EXPECT_FALSE(cell.visible);
    EXPECT_TRUE(base->getShari(1)->visible);
}

} // namespace
