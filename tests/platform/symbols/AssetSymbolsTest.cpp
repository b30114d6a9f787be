#include "platform/BitmapData.h"
#include "platform/Paths.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/symbols/SymbolLog.h"

#include <gtest/gtest.h>

using namespace rt;

// Every symbol file shipped under <assets>/symbols loads, and every symbol in it builds.
TEST(AssetSymbols, EverySymbolOfEveryShippedFileBuilds)
{
    SymbolLibrary lib;
    // Frame actions call operations of owners that are not there: not what this test is about.
    auto quiet = SymbolLog::setSink([](const std::string&) {});
    // Stand-ins for what game code draws: this test builds the files alone.
    auto loadAll = [&] {
        SymbolLibrary probe;
        probe.loadDirectory(Paths::asset("symbols"));
        for (auto& [name, kind] : probe.declaredFromCode()) {
            if (kind == "picture")
                lib.registerPicture(name, [] { return std::make_shared<BitmapData>(1, 1); });
            else
                lib.registerSymbol(name, [](MovieClip&) {});
        }
    };
    ASSERT_NO_THROW(loadAll());
    ASSERT_NO_THROW(lib.loadDirectory(Paths::asset("symbols")));
    ASSERT_FALSE(lib.names().empty());
    for (const std::string& name : lib.names()) {
        SCOPED_TRACE(name + " from " + lib.fileOf(name));
        if (lib.isPicture(name)) {
            std::shared_ptr<BitmapData> bd;
            EXPECT_NO_THROW(bd = lib.picture(name));
            ASSERT_NE(bd, nullptr);
            // And it draws.
            EXPECT_NE(bd->pixels(), nullptr);
        } else {
            std::unique_ptr<MovieClip> clip;
            EXPECT_NO_THROW(clip = lib.create(name));
            ASSERT_NE(clip, nullptr);
            // Every frame can be shown.
            for (int f = 1; f <= clip->totalFrames(); ++f)
                EXPECT_NO_THROW(clip->gotoAndStop(f));
        }
    }
    SymbolLog::setSink(quiet);
}

TEST(AssetSymbols, TheAssetsFolderIsLoadedOnceHoweverOftenItIsAskedFor)
{
    SymbolLibrary lib;
    lib.loadAssets();
    size_t count = lib.names().size();
    EXPECT_NO_THROW(lib.loadAssets());
    EXPECT_EQ(lib.names().size(), count);
}
