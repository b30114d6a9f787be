/*
 * Tests ShareService by sharing text, pictures and files into a temporary storage folder and then
 * reading back what was written. A share call returns first; its files and its events follow
 * later, so a test calls allFinished() to drain the frame-thread queue before it compares the
 * events, the record and the files. The listeners put event types into one list in order of
 * arrival, which lets a test check that CLOSED follows the outcome. The service and the notice
 * outlive a test, so the fixture sets the behaviour and the storage folder on the way in and puts
 * them back on the way out.
 */
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/Renderer.h"
#include "platform/services/FrameLoop.h"
#include "platform/services/LoopbackServer.h"
#include "platform/services/ShareService.h"
#include "platform/services/StandInNotice.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct ShareServiceTest : nltest::FrameLoop {
    nltest::TempFolder dir;
    // Taken during construction, before SetUp points the storage at the test's folder.
    std::string oldStorage = Paths::appStorageDir();
    ShareService& share = ShareService::instance();
    std::vector<std::string> seen;
    LifeGuard life;

    void SetUp() override
    {
        FrameLoop::SetUp();
        Paths::setAppStorageDir(dir.path());
        share.setBehaviour({});
        // One listener per event type, all adding to the same list, so the list shows order and
        // repeats as well as which events came.
        for (const char* type : {ShareService::COMPLETE, ShareService::CANCEL, ShareService::FAILED,
                                 ShareService::CLOSED})
            share.addEventListener(type, [this](Event& e) { seen.push_back(e.type); }, life);
    }
    void TearDown() override
    {
        // Nothing is left writing into the folder that goes with the test.
        EXPECT_TRUE(allFinished());
        // The listeners point into this fixture, so they are removed before it is destroyed, and
        // only after the wait above has let the last events through.
        share.removeAllEventListeners();
        share.setBehaviour({});
        Paths::setAppStorageDir(oldStorage);
        FrameLoop::TearDown();
    }
    // Drains the frame-thread queue until every share so far has its files written.
    bool allFinished()
    {
        // With no records the condition holds at once, so a test that shared nothing does not wait
        // in TearDown.
        return nltest::drainUntil([this] {
            for (const auto& r : share.records())
                if (!r.finished)
                    return false;
            return true;
        });
    }
    // A new picture on each call, so a test can draw over its own and still compare with a clean
    // one. It is 20 by 10, blue, with a white 5 by 5 corner; the pixel (10, 8) that tests read
    // lies outside the corner and is 0xFF3366CC.
    static std::shared_ptr<BitmapData> picture()
    {
        auto p = std::make_shared<BitmapData>(20, 10, false, 0xFF3366CC);
        p->fillRect({0, 0, 5, 5}, 0xFFFFFFFF);
        return p;
    }
    // Does not drain the queue, so a test can also read what the notice says while the files are
    // still being written.
    static std::string notice()
    {
        StandInNotice* n = StandInNotice::current();
        return n && n->visible ? n->text() : "";
    }
};
} // namespace

TEST_F(ShareServiceTest, AShareKeepsItsTextAndPictureAndReportsCompletionThenClosed)
{
    ASSERT_TRUE(share.shareStrImage("新しいお寿司！", picture(), "https://example.com/app"));
    // No event is sent from inside the call itself, so a caller may still add listeners or set up
    // state after it returns.
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(allFinished());
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED}));

    ASSERT_EQ(share.records().size(), 1u);
    const auto& r = share.records()[0];
    EXPECT_EQ(r.text, "新しいお寿司！");
    EXPECT_EQ(r.url, "https://example.com/app");
    EXPECT_EQ(r.error, "");
    // Position 0 makes this a prefix check: the file lies in the shares folder under the test's
    // own storage.
    EXPECT_EQ(r.textFile.rfind(dir / "shares/", 0), 0u);
    std::string text;
    ASSERT_TRUE(Files::readText(r.textFile, text));
    // The file ends each part with a line break, while the clipboard text has one only between the
    // text and the address.
    EXPECT_EQ(text, "新しいお寿司！\nhttps://example.com/app\n");
    // What was shared can be pasted.
    EXPECT_EQ(Clipboard::getText(), "新しいお寿司！\nhttps://example.com/app");
    auto back = BitmapData::loadPNG(r.pictureFile);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 20);
    // PNG keeps colours exactly, so the pixel can be compared for equality.
    EXPECT_EQ(back->getPixel32(10, 8), 0xFF3366CCu);
}

// The call only hands the work over: the picture is taken as it was, the files are written
// elsewhere, and the outcome comes through the frame-thread queue once they are.
TEST_F(ShareServiceTest, TheFilesAreWrittenOffTheCallAndThePictureIsTakenAsItWas)
{
    auto p = picture();
    ASSERT_TRUE(share.shareStrImage("x", p));
    // Blackens the whole picture while its share is still open. If the writer used the caller's
    // bitmap instead of its own copy, the pixel read back below could be 0xFF000000.
    p->fillRect({0, 0, 20, 10}, 0xFF000000);
    ASSERT_EQ(share.records().size(), 1u);
    // The record exists as soon as the call returns, but is marked finished only later, which is
    // what allFinished() waits for.
    EXPECT_FALSE(share.records()[0].finished);
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(allFinished());
    auto back = BitmapData::loadPNG(share.records()[0].pictureFile);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(10, 8), 0xFF3366CCu);
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED}));
}

TEST_F(ShareServiceTest, PicturesCanBeKeptAsJpeg)
{
    ShareService::FakeBehaviour b;
    b.pictureFormat = ShareService::PictureFormat::Jpeg;
    share.setBehaviour(b);
    share.shareStrImage("x", picture());
    ASSERT_TRUE(allFinished());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(Files::readFile(share.records().at(0).pictureFile, bytes));
    // The size is checked first because the next lines index the bytes. A JPEG file starts with FF
    // D8, so the format is proved by content and not by the file's name.
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
}

TEST_F(ShareServiceTest, EveryOutcomeIsFollowedByClosed)
{
    struct Case {
        ShareService::Outcome outcome;
        const char* event;
    } cases[] = {
        {ShareService::Outcome::Completed, ShareService::COMPLETE},
        {ShareService::Outcome::Cancelled, ShareService::CANCEL},
        {ShareService::Outcome::Failed, ShareService::FAILED},
    };
    for (const auto& c : cases) {
        // Starts from the defaults in each round, so only the outcome differs between cases.
        ShareService::FakeBehaviour b;
        b.outcome = c.outcome;
        share.setBehaviour(b);
        // Without this the list would still hold the two events of the round before.
        seen.clear();
        share.shareStrImage("text");
        ASSERT_TRUE(allFinished());
        EXPECT_EQ(seen, (std::vector<std::string>{c.event, ShareService::CLOSED}));
    }
}

TEST_F(ShareServiceTest, AShareThatCannotBeKeptFailsAndSaysWhy)
{
    // A plain file takes the name of the folder that the share needs, so the folder cannot be made
    // and saving fails.
    ASSERT_TRUE(Files::writeText(dir / "shares", "a file where the folder should be"));
    std::string reason;
    // Added next to the fixture's own listener for FAILED. It writes to a local variable, so the
    // share has to finish before this test returns.
    share.addEventListener(ShareService::FAILED, [&](Event& e) { reason = e.text; }, life);
    share.shareStrImage("text", picture());
    ASSERT_TRUE(allFinished());
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::FAILED, ShareService::CLOSED}));
    // The exact wording is left open, but it has to name the path that failed. The same reason
    // must then appear in the event, in the record and in the notice.
    EXPECT_NE(reason.find("shares"), std::string::npos) << reason;
    EXPECT_EQ(share.records()[0].error, reason);
    EXPECT_NE(notice().find("Not saved: " + reason), std::string::npos) << notice();
}

// As a platform's sheet shows itself, the stand-in's notice says what it did: at once that the
// text is on the clipboard and where the files go, and once they are written, where each went.
TEST_F(ShareServiceTest, TheNoticeSaysWhatTheShareDidAndWhereThePictureWent)
{
    share.shareStrImage("新しいお寿司！", picture(), "https://example.com/app");
    // Read before the queue is drained: this first text is put up by the call itself.
    EXPECT_NE(notice().find("The text is on the clipboard."), std::string::npos) << notice();
    EXPECT_NE(notice().find("Saving the text and the picture in " + ShareService::folder()), std::string::npos)
        << notice();
    ASSERT_TRUE(allFinished());
    const auto& r = share.records()[0];
    EXPECT_NE(notice().find("Text saved: " + r.textFile), std::string::npos) << notice();
    EXPECT_NE(notice().find("Picture saved: " + r.pictureFile), std::string::npos) << notice();
    // On the device's screen, low, clear of a bottom banner.
    Rectangle f = StandInNotice::current()->frame(), screen = NativeOverlay::screen();
    EXPECT_GE(f.x, 0);
    EXPECT_LE(f.right(), screen.width);
    EXPECT_GT(f.y, screen.height / 2);
    EXPECT_LT(f.bottom(), screen.height - 131);
    // Drawn over the stage: a dark card with white writing, in a screenshot as in the window.
    BitmapData shot(640, 1120, false, 0xFFFFFFFF);
    Renderer renderer;
    NativeOverlay::instance().render(renderer, shot, {});
    // The frame is in native coordinates and the screenshot in stage coordinates, so it has to be
    // mapped before pixels are read.
    Rectangle card = NativeOverlay::nativeToStage().applyBounds(f);
    // Samples 4 pixels in from the card's left edge at half its height, beside the writing. The
    // mask drops the alpha, leaving the card's colour against the white the screenshot was filled
    // with.
    EXPECT_EQ(shot.getPixel32(int(card.x + 4), int(card.y + card.height / 2)) & 0xFFFFFF, 0x263238u);

    ASSERT_TRUE(Files::writeText(dir / "image.igo", "jpeg bytes"));
    share.shareFile(dir / "image.igo", "", "", {"com.instagram.ios", "com.instagram.exclusivegram"});
    ASSERT_TRUE(allFinished());
    // Index 1 because the text share above already holds record 0.
    EXPECT_NE(notice().find("Handed to com.instagram.ios as " + share.records()[1].sharedFile), std::string::npos)
        << notice();
}

TEST_F(ShareServiceTest, TheNoticeGoesAwayOnItsOwnOrAtATapThatTheGameNeverSees)
{
    share.shareStrImage("text");
    ASSERT_TRUE(allFinished());
    // Stops 200 short of the notice's time, where it must still be up; the 400 that follow end 200
    // past it.
    frames(StandInNotice::SHOW_MS - 200);
    EXPECT_NE(notice(), "");
    frames(400);
    EXPECT_EQ(notice(), "");

    share.shareStrImage("text");
    ASSERT_TRUE(allFinished());
    Rectangle f = StandInNotice::current()->frame();
    // The middle of the card, turned into the stage coordinates that takePointer expects.
    Point at = NativeOverlay::nativeToStage().apply({f.x + f.width / 2, f.y + f.height / 2});
    // Both halves of the tap are claimed, so neither reaches the game. The press alone leaves the
    // notice up; it is the release that removes it.
    EXPECT_TRUE(NativeOverlay::instance().takePointer(Stage::PointerAction::Down, at.x, at.y));
    EXPECT_NE(notice(), "");
    EXPECT_TRUE(NativeOverlay::instance().takePointer(Stage::PointerAction::Up, at.x, at.y));
    EXPECT_EQ(StandInNotice::current(), nullptr);
    // The next share says its own.
    share.shareStrImage("again");
    EXPECT_NE(notice(), "");
}

TEST_F(ShareServiceTest, WithoutSupportNothingHappens)
{
    ShareService::FakeBehaviour b;
    b.supported = false;
    share.setBehaviour(b);
    EXPECT_FALSE(share.shareStrImage("text", picture(), "https://example.com/"));
    // The answer is false because sharing is unsupported, not because the file is missing: with
    // support, a missing file is still accepted and fails later through an event.
    EXPECT_FALSE(share.shareFile(dir / "image.igo", "", "", {}));
    // Gives an event that was queued by mistake the chance to arrive before the list is checked.
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(share.records().empty());
    EXPECT_FALSE(Files::exists(dir / "shares"));
    EXPECT_EQ(notice(), "");
}

TEST_F(ShareServiceTest, NoAppIsInstalledUnlessTheBehaviourListsIt)
{
    EXPECT_FALSE(share.isAppInstalled("com.instagram.android", "instagram"));
    ShareService::FakeBehaviour b;
    // Only the second argument is listed here, so a match on that name is enough, even though the
    // package name is not in the list. An empty name matches nothing.
    b.installedApps = {"instagram"};
    share.setBehaviour(b);
    EXPECT_TRUE(share.isAppInstalled("com.instagram.android", "instagram"));
    EXPECT_FALSE(share.isAppInstalled("com.example.other", ""));
}

TEST_F(ShareServiceTest, AFileShareHandsOverACopyWithItsOptions)
{
    ASSERT_TRUE(Files::writeText(dir / "image.igo", "jpeg bytes"));
    // The first entry of the list becomes the package name and the second the document type, as
    // the record shows below.
    ASSERT_TRUE(share.shareFile(dir / "image.igo", "", "", {"com.instagram.ios", "com.instagram.exclusivegram"}));
    // True although the file does not exist: the call accepts the share, and the failure comes as
    // FAILED and then CLOSED.
    ASSERT_TRUE(share.shareFile(dir / "missing.igo", "", "", {}));
    ASSERT_TRUE(allFinished());
    // The events of the two shares do not mix: the first share is closed before the outcome of the
    // second arrives.
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED, ShareService::FAILED,
                                              ShareService::CLOSED}));
    const auto& r = share.records().at(0);
    EXPECT_EQ(r.options.packageName, "com.instagram.ios");
    EXPECT_EQ(r.options.documentType, "com.instagram.exclusivegram");
    std::string copy;
    ASSERT_TRUE(Files::readText(r.sharedFile, copy));
    EXPECT_EQ(copy, "jpeg bytes");
    // An empty path marks that no copy was handed over.
    EXPECT_TRUE(share.records().at(1).sharedFile.empty());
}

TEST_F(ShareServiceTest, APictureSharedAsAFileIsWrittenOffTheCallAndHandedOverOnceWritten)
{
    ShareService::Options options{"com.example.photos", "com.example.photo"};
    std::string path = dir / "image.igo";
    auto p = picture();
    ASSERT_TRUE(share.shareJpegFile(p, 100, path, options));
    // Drawn over at once, as a screen capture is reused: the file still holds what was shared.
    p->fillRect({0, 0, 20, 10}, 0xFF000000);
    ASSERT_TRUE(allFinished());
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED}));
    const auto& r = share.records()[0];
    EXPECT_EQ(r.options.packageName, "com.example.photos");
    EXPECT_EQ(r.text, "");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(Files::readFile(path, bytes));
    // Encoding a fresh picture at the same quality gives the expected bytes; had the black version
    // been written, they would differ.
    EXPECT_EQ(bytes, picture()->encodeJPEG(100)) << "the picture as it was shared";
    EXPECT_TRUE(Files::exists(r.sharedFile));
    EXPECT_NE(notice().find("Handed to com.example.photos"), std::string::npos) << notice();

    // A file that cannot be written hands nothing over and says why.
    seen.clear();
    // As a plain file, "blocked" cannot hold image.igo, so writing the picture fails. The call
    // still returns true, since the writing happens after it.
    ASSERT_TRUE(Files::writeText(dir / "blocked", "a file where the folder should be"));
    ASSERT_TRUE(share.shareJpegFile(p, 100, dir / "blocked/image.igo", options));
    ASSERT_TRUE(allFinished());
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::FAILED, ShareService::CLOSED}));
    EXPECT_TRUE(share.records()[1].sharedFile.empty());
    EXPECT_NE(notice().find("Not handed to com.example.photos"), std::string::npos) << notice();
}
