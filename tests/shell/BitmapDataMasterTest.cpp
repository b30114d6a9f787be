/*
 * Checks the picture store against the real game tables: which numbers give a picture, what is
 * cached and when the cache is emptied, and whether the symbol library knows the names built from
 * the tables. The tables and the piece registration are set up once for the suite, while each test
 * gets a store of its own, so cache counts start at zero. The last test skips the store and
 * compares the drawn pictures pixel by pixel.
 */
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/SceneClass.h"
#include "state/Pro.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class PictureStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pro = new Pro();
        pro->_start();
        // Registration comes after the tables have started and before the first store is built in
        // SetUp.
        PieceLibrary::registerWithShell();
    }
    static void TearDownTestSuite()
    {
        delete pro;
        pro = nullptr;
    }
    void SetUp() override
    {
        store = std::make_unique<BitmapDataMaster>(*pro);
        store->_start();
    }
    static Pro* pro;
    std::unique_ptr<BitmapDataMaster> store;
};
Pro* PictureStore::pro = nullptr;

TEST_F(PictureStore, StartUpPicturesAndIconsAreBuiltAtOnce)
{
    EXPECT_NE(store->shari(), nullptr);
    EXPECT_NE(store->wasabi(), nullptr);
    EXPECT_NE(store->effect_kome(), nullptr);
    EXPECT_NE(store->share_default(), nullptr);
    EXPECT_NE(store->getPlateBd(0), nullptr);
    EXPECT_NE(store->getPlateBd(1), nullptr);
    EXPECT_NE(store->getPlateBd(0), store->getPlateBd(1));
    // Each kind is tested at the ends of its range: plates 0 to 1, achievements up to 86, tickets
    // up to 2. A number outside gives null.
    EXPECT_EQ(store->getPlateBd(-1), nullptr);
    EXPECT_EQ(store->getPlateBd(2), nullptr);
    EXPECT_NE(store->getAchievementBd(86), nullptr);
    EXPECT_EQ(store->getAchievementBd(87), nullptr);
    EXPECT_NE(store->getTicketBd(2), nullptr);
    EXPECT_EQ(store->getTicketBd(3), nullptr);
    // The pictures fetched above do not count as cached sushi pictures; those are made on request.
    EXPECT_EQ(store->cachedSushiPictures(), 0);
}

TEST_F(PictureStore, SushiPicturesAreCachedUntilTheMainSceneIsBuiltAgain)
{
    // Sushi numbers start at 1 and end at 252, so both 0 and 253 give null.
    EXPECT_EQ(store->getSushiBd(0), nullptr);
    EXPECT_EQ(store->getSushiBd(253), nullptr);
    auto first = store->getSushiBd(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store->getSushiBd(5), first);
    store->initScene(SceneClass{"TitleScene", {}});
    EXPECT_EQ(store->getSushiBd(5), first);
    store->initScene(SceneClass{"GameScene", {}});
    auto again = store->getSushiBd(5);
    // The variable first still holds the old picture, so its memory cannot be reused and a
    // different pointer really means a new picture.
    EXPECT_NE(again, first);
}

TEST_F(PictureStore, MainSceneEmptiesEveryKindUpToTheLastSushi)
{
    for (int32_t no : {1, 5, 252}) {
        EXPECT_NE(store->getSushiBd(no), nullptr);
        EXPECT_NE(store->getShiireBd(no), nullptr);
        EXPECT_NE(store->getNetaBd(no), nullptr);
    }
    // Three numbers in three kinds make nine entries, all counted together.
    EXPECT_EQ(store->cachedSushiPictures(), 9);
    auto icon = store->getHaikeiIconBd(4);
    store->initScene("GameScene");
    EXPECT_EQ(store->cachedSushiPictures(), 0);
    // The background icon is the same object as before, so only the sushi kinds are emptied.
    EXPECT_EQ(store->getHaikeiIconBd(4), icon);
    EXPECT_EQ(store->getHaikeiIconBd(5), nullptr);
    EXPECT_EQ(store->getHaikeiIconBd(-1), nullptr);
}

TEST_F(PictureStore, TheLibraryHoldsEveryNameTheTablesCanForm)
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    std::vector<std::string> names = {"IMG_SHARI", "IMG_EFFECT_KOME", "IMG_SHARE_DEFAULT", "IMG_WASABI"};
    for (int32_t i = 0; i < Pro::PLATE_TYPE_NUM; ++i)
        names.push_back("IMG_PLATE_" + pro->getPlateName(i));
    for (int32_t i = 0; i < pro->ACHIEVEMENT_NUM(); ++i)
        names.push_back("IMG_ACHIEVEMENT_" + std::to_string(i));
    for (int32_t i = 0; i < pro->TICKET_TYPE_NUM(); ++i)
        names.push_back("IMG_TICKET_" + pro->getTicketId(i));
    // The loops here and in the next test use 252 as a literal. If the table grows, this stops the
    // test before new entries go unchecked.
    ASSERT_EQ(pro->SUSHINETA_NUM(), 252);
    for (int32_t no = 1; no <= 252; ++no)
        for (const char* prefix : {"IMG_SUSHI_", "IMG_SHIIRE_", "IMG_NETA_"})
            names.push_back(prefix + pro->getSushinetaPrm(no)->id());
    for (int n = 0; n < 5; ++n)
        names.push_back("IMG_HAIKEI_ICON" + std::to_string(n));
    for (int32_t rank = 1; rank <= Pro::RANK_MAX; ++rank)
        names.push_back("ShariPosition" + std::to_string(pro->getRankShariNo(rank)));
    for (const std::string& n : names)
        EXPECT_TRUE(lib.has(n)) << n;
}

// Every level is drawn, none is blank, and no two neighbouring levels look alike.
TEST_F(PictureStore, EverySushiLevelIsDrawnAndDiffersFromTheNext)
{
    std::shared_ptr<rt::BitmapData> prev;
    for (int32_t no = 1; no <= 252; ++no) {
        auto bd = PieceArt::drawSushi(*pro, no);
        ASSERT_NE(bd, nullptr);
        int opaque = 0;
        uint64_t diff = 0;
        // Every second pixel in both directions is read, a quarter of the picture, so the limits
        // of 300 and 20 below count samples and not all pixels.
        for (int y = 0; y < bd->height(); y += 2)
            for (int x = 0; x < bd->width(); x += 2) {
                uint32_t p = bd->getPixel32(x, y);
                // The top byte is the alpha value, and only samples above 200 of 255 count as
                // drawn.
                opaque += (p >> 24) > 200;
                // The first level has no neighbour to compare with. Later ones are read at the
                // same coordinates in both pictures.
                if (prev)
                    diff += p != prev->getPixel32(x, y);
            }
        EXPECT_GT(opaque, 300) << no;
        if (prev) {
            EXPECT_GT(diff, 20u) << no;
        }
        prev = bd;
    }
}

} // namespace
