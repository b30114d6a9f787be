/*
 * Checks that the factory hands out sushi pictures, plates and board layouts, and how it answers
 * numbers it has no picture for. A started Pro supplies the tables, a BitmapDataMaster is built on
 * it, and the factory receives both. The functions that make pieces are registered on the class
 * instead of on a factory, so they outlive a single test and have to be put back after being
 * emptied.
 */
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/MovieClip.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "state/Pro.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class Factory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the store and the factory are built on a Pro that has already
        // started. The members are destroyed in reverse order of declaration, so pro goes last.
        pro = std::make_unique<Pro>();
        pro->_start();
        PieceLibrary::registerWithShell();
        store = std::make_unique<BitmapDataMaster>(*pro);
        factory = std::make_unique<MCFactory>(pro.get(), store.get());
    }
    std::unique_ptr<Pro> pro;
    std::unique_ptr<BitmapDataMaster> store;
    std::unique_ptr<MCFactory> factory;
};

TEST_F(Factory, TheFirstFactoryIsTheInstance)
{
    EXPECT_EQ(MCFactory::getInstance(), factory.get());
    // A later factory does not take over the instance while the first one is alive.
    MCFactory second(pro.get(), store.get());
    EXPECT_EQ(MCFactory::getInstance(), factory.get());
}

TEST_F(Factory, SushiPicturesExistOnlyForTableRows)
{
    // Valid numbers end at 252; 0 and 253 lie just outside and give null instead of an empty
    // picture.
    EXPECT_EQ(factory->getMC_SUSHI(0), nullptr);
    EXPECT_EQ(factory->getMC_SUSHI(253), nullptr);
    auto s = factory->getMC_SUSHI(252);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sushiNo(), 252);
}

TEST_F(Factory, PlateIsReturnedWhateverItsSushiAndPlateNumbers)
{
    // Sushi number 0 is a plate with nothing on it and still active. A pair without a picture,
    // such as 3 on plate 7, yields an inactive plate that keeps its number, so callers get an
    // object in either case.
    auto ordinary = factory->getSushiPlate(0, 0);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_TRUE(ordinary->isActive());
    EXPECT_FALSE(ordinary->isExistSushi());
    auto noPicture = factory->getSushiPlate(3, 7);
    EXPECT_FALSE(noPicture->isActive());
    EXPECT_EQ(noPicture->sushiNo(), 3);
    auto rare = factory->getSushiPlate(40, 1);
    EXPECT_EQ(rare->plateNo(), 1);
    EXPECT_EQ(rare->sushiNo(), 40);
}

TEST_F(Factory, EveryBoardLayoutHasAPositionPerCellInANewInstance)
{
    auto four = factory->getShariPositionMC(4);
    auto other = factory->getShariPositionMC(4);
    ASSERT_NE(four, nullptr);
    EXPECT_NE(four.get(), other.get());
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(four->getChildByName("pos" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(four->getChildByName("pos4"), nullptr);

    // Ranks that share a cell count collapse into one entry, so each layout in use is examined
    // once.
    std::set<int32_t> counts;
    for (int32_t rank = 1; rank <= Pro::RANK_MAX; ++rank)
        counts.insert(pro->getRankShariNo(rank));
    for (int32_t c : counts) {
        auto layout = factory->getShariPositionMC(c);
        // Two cells at the same coordinates would merge in this set and leave it smaller than c.
        std::set<std::pair<double, double>> places;
        for (int i = 0; i < c; ++i) {
            auto* pos = layout->getChildByName("pos" + std::to_string(i));
            ASSERT_NE(pos, nullptr) << c << " " << i;
            places.insert({pos->x, pos->y});
        }
        EXPECT_EQ(places.size(), size_t(c)) << "cells overlap in layout " << c;
    }
}

} // namespace

namespace {

TEST_F(Factory, BuildsNoPieceUntilTheLaneHasRegisteredItsPieces)
{
    MCFactory::setPieceMakers({});
    EXPECT_EQ(factory->getMC_SUSHI(1), nullptr);
    EXPECT_EQ(factory->getSushiPlate(1, 0), nullptr);
    // The existing factory picks up the makers again without being rebuilt, and the tests that
    // follow find them registered.
    PieceLibrary::registerWithShell();
    EXPECT_NE(factory->getMC_SUSHI(1), nullptr);
    EXPECT_NE(factory->getSushiPlate(1, 0), nullptr);
}

} // namespace
