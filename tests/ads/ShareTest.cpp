/*
 * Follows a share from the game's call to the system sheet's close, checking what was handed over
 * and that the game pauses and resumes around it. All tests go through the single ShareService
 * instance, whose scripted behaviour is set before each boot. Because files are written off the
 * frame thread, sheetClosed must succeed before a test looks at written files or at the resumed
 * state.
 */
#include "ads/AppFixture.h"
#include "ads/MyShare.h"
#include "platform/BitmapData.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "popups/PopShare.h"
#include "shell/SysUtil.h"

#include <chrono>
#include <filesystem>
#include <thread>

using adstest::AppFixture;

namespace {
struct Share : AppFixture {
    rt::ShareService& sheet = rt::ShareService::instance();

    // The behaviour is set before boot so that it already holds at start-up. The consent popup is
    // tapped only if it appears, which lets a test call this again when the agreement is already
    // stored.
    void bootAgreed(rt::ShareService::FakeBehaviour b = {})
    {
        sheet.setBehaviour(std::move(b));
        boot();
        if (ConsentPop* pop = consent())
            tap(*pop->agreeButton);
    }
    // Runs frames until the sheet has written all it was handed and closed; it writes off the
    // frame thread, so this waits on the wall clock, up to 5 s.
    bool sheetClosed()
    {
        // Uses real time because the writer is a real thread, which the fixture's virtual clock
        // does not move.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto writing = [this] {
            for (const auto& r : sheet.records())
                if (!r.finished)
                    return true;
            return false;
        };
        while (writing()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame after the last record finishes, so that the game can act on the close
        // before the caller checks that it resumed.
        frames(1);
        return true;
    }
    static std::shared_ptr<rt::BitmapData> picture(int w, int h, uint32_t colour)
    {
        return std::make_shared<rt::BitmapData>(w, h, false, colour);
    }
    // The width and height in a JPEG's frame header.
    static std::pair<int, int> jpegSize(const std::vector<unsigned char>& b)
    {
        // Starts after the two-byte start marker and scans for FF C0, the baseline frame header.
        // Two length bytes and one precision byte follow, then height and width, high byte first:
        // 00 14 at offset 5 is a height of 20. The bound keeps offset 8 inside the buffer, and the
        // pair is returned width first.
        for (size_t i = 2; i + 8 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC0)
                return {b[i + 7] << 8 | b[i + 8], b[i + 5] << 8 | b[i + 6]};
        // No baseline header was found; 0 by 0 matches no picture used here.
        return {0, 0};
    }
};
} // namespace

TEST_F(Share, TheSheetPausesTheGameAsItsOwnPauseUntilItClosesAndKeepsWhatWasShared)
{
    bootAgreed();
    SysUtil::openShare("まぐろができた！\nNabelune", picture(40, 30, 0xFF3366CC), "https://apps.nabelune.example/android");
    EXPECT_EQ(main->chudanFlg, 1);
    EXPECT_TRUE(main->mainShori->chudanSystemFlg);
    ASSERT_EQ(sheet.records().size(), 1u);
    const auto& r = sheet.records()[0];
    EXPECT_EQ(r.text, "まぐろができた！\nNabelune");
    EXPECT_EQ(r.url, "https://apps.nabelune.example/android");
    EXPECT_TRUE(r.hadPicture);
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with the shares folder.
    EXPECT_EQ(r.textFile.rfind(dir->path() + "/shares/", 0), 0u);
    EXPECT_EQ(rt::Clipboard::getText(), "まぐろができた！\nNabelune\nhttps://apps.nabelune.example/android");
    // However long the sheet stays up, its close resumes without a reboot.
    clock.advance(3600000);
    ASSERT_TRUE(sheetClosed());
    EXPECT_TRUE(std::filesystem::exists(r.pictureFile));
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_FALSE(main->mainShori->chudanSystemFlg);
    // No scene change is under way, which is how a resume without a reboot shows.
    EXPECT_FALSE(main->sceneController->switching());
}

TEST_F(Share, EveryOutcomeOfTheSheetResumesThroughItsCloseAndWithoutASheetNothingPauses)
{
    for (auto outcome : {rt::ShareService::Outcome::Cancelled, rt::ShareService::Outcome::Failed}) {
        rt::ShareService::FakeBehaviour b;
        b.outcome = outcome;
        bootAgreed(b);
        SysUtil::openShare("text");
        EXPECT_EQ(main->chudanFlg, 1);
        ASSERT_TRUE(sheetClosed());
        EXPECT_EQ(main->chudanFlg, 0);
    }
    rt::ShareService::FakeBehaviour none;
    // With sharing unsupported there would be no close to end a pause, so the game must not pause
    // at all.
    none.supported = false;
    bootAgreed(none);
    SysUtil::openShare("text");
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_FALSE(main->mainShori->chudanSystemFlg);
    EXPECT_TRUE(sheet.records().empty());
}

// Either identifier counts as the app being installed, but only on iOS: the Android package name
// shares on an iOS device and not on an Android one.
TEST_F(Share, APictureGoesToThePhotoAppOnlyOnIosWithTheAppInstalled)
{
    struct Case {
        const char* device;
        std::vector<std::string> installed;
        bool shared;
    } cases[] = {
        {"android", {"com.instagram.android"}, false},
        {"ios", {}, false},
        {"ios", {"com.instagram.android"}, true},
        {"ios", {"instagram://"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.installed.size()));
        device(c.device);
        rt::ShareService::FakeBehaviour b;
        b.installedApps = c.installed;
        bootAgreed(b);
        std::string file = rt::Files::appStorage(MyShare::INSTAGRAM_FILE);
        // The popups' image-share buttons.
        PopShare::shareImage(picture(64, 48, 0xFFE8663D));
        EXPECT_EQ(!sheet.records().empty(), c.shared);
        EXPECT_EQ(main->chudanFlg, c.shared ? 1 : 0);
        if (!c.shared) {
            // A refused share must not leave a picture behind either, so the check covers the file
            // as well as the sheet.
            EXPECT_FALSE(rt::Files::exists(file));
            // Wipes stored data on this path as well as at the end of the loop, so a file or an
            // agreement from one case cannot affect the next.
            freshData();
            continue;
        }
        const auto& r = sheet.records()[0];
        EXPECT_EQ(r.options.packageName, "com.instagram.ios");
        EXPECT_EQ(r.options.documentType, "com.instagram.exclusivegram");
        EXPECT_EQ(r.text, "");
        ASSERT_TRUE(sheetClosed());
        EXPECT_EQ(main->chudanFlg, 0);
        // The record is looked up again because the frames run since then have let the write
        // finish.
        EXPECT_TRUE(std::filesystem::exists(sheet.records()[0].sharedFile)) << "the written file is what was handed over";
        // A second share, asked before the first is written, still leaves only its own picture
        // in the file: the writes run in the order asked.
        PopShare::shareImage(picture(48, 40, 0xFF66CC33));
        PopShare::shareImage(picture(32, 20, 0xFF3366CC));
        ASSERT_TRUE(sheetClosed());
        EXPECT_EQ(main->chudanFlg, 0);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(rt::Files::readFile(file, bytes));
        // Stops the test before the byte checks below could index an empty buffer.
        ASSERT_GT(bytes.size(), 2u);
        // FF D8 is the marker that opens a JPEG.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        // The three pictures differ in size, so 32 by 20 identifies the last one; 48 by 40 would
        // mean the writes had been swapped.
        EXPECT_EQ(jpegSize(bytes), std::make_pair(32, 20));
        freshData();
    }
}
