#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/services/ShareService.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct ShareServiceTest : ::testing::Test {
    nltest::TempFolder dir;
    std::string oldStorage = Paths::appStorageDir();
    ShareService& share = ShareService::instance();
    std::vector<std::string> seen;
    LifeGuard life;

    void SetUp() override
    {
        Paths::setAppStorageDir(dir.path());
        share.setBehaviour({});
        for (const char* type : {ShareService::COMPLETE, ShareService::CANCEL, ShareService::FAILED,
                                 ShareService::CLOSED})
            share.addEventListener(type, [this](Event& e) { seen.push_back(e.type); }, life);
    }
    void TearDown() override
    {
        share.removeAllEventListeners();
        share.setBehaviour({});
        MainThreadQueue::instance().drain();
        Paths::setAppStorageDir(oldStorage);
    }
    static std::shared_ptr<BitmapData> picture()
    {
        auto p = std::make_shared<BitmapData>(20, 10, false, 0xFF3366CC);
        p->fillRect({0, 0, 5, 5}, 0xFFFFFFFF);
        return p;
    }
};
} // namespace

TEST_F(ShareServiceTest, AShareKeepsItsTextAndPictureAndReportsCompletionThenClosed)
{
    ASSERT_TRUE(share.shareStrImage("新しいお寿司！", picture(), "https://example.com/app"));
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED}));

    ASSERT_EQ(share.records().size(), 1u);
    const auto& r = share.records()[0];
    EXPECT_EQ(r.text, "新しいお寿司！");
    EXPECT_EQ(r.url, "https://example.com/app");
    EXPECT_EQ(r.textFile.rfind(dir / "shares/", 0), 0u);
    std::string text;
    ASSERT_TRUE(Files::readText(r.textFile, text));
    EXPECT_EQ(text, "新しいお寿司！\nhttps://example.com/app\n");
    // What was shared can be pasted.
    EXPECT_EQ(Clipboard::getText(), "新しいお寿司！\nhttps://example.com/app");
    auto back = BitmapData::loadPNG(r.pictureFile);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 20);
    EXPECT_EQ(back->getPixel32(10, 8), 0xFF3366CCu);
}

TEST_F(ShareServiceTest, PicturesCanBeKeptAsJpeg)
{
    ShareService::FakeBehaviour b;
    b.pictureFormat = ShareService::PictureFormat::Jpeg;
    share.setBehaviour(b);
    share.shareStrImage("x", picture());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(Files::readFile(share.records().at(0).pictureFile, bytes));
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
        ShareService::FakeBehaviour b;
        b.outcome = c.outcome;
        share.setBehaviour(b);
        seen.clear();
        share.shareStrImage("text");
        MainThreadQueue::instance().drain();
        EXPECT_EQ(seen, (std::vector<std::string>{c.event, ShareService::CLOSED}));
    }
}

TEST_F(ShareServiceTest, AShareThatCannotBeKeptFails)
{
    ASSERT_TRUE(Files::writeText(dir / "shares", "a file where the folder should be"));
    std::string reason;
    share.addEventListener(ShareService::FAILED, [&](Event& e) { reason = e.text; }, life);
    share.shareStrImage("text", picture());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::FAILED, ShareService::CLOSED}));
    EXPECT_NE(reason.find("shares"), std::string::npos) << reason;
}

TEST_F(ShareServiceTest, WithoutSupportNothingHappens)
{
    ShareService::FakeBehaviour b;
    b.supported = false;
    share.setBehaviour(b);
    EXPECT_FALSE(share.shareStrImage("text", picture(), "https://example.com/"));
    EXPECT_FALSE(share.shareFile(dir / "image.igo", "", "", {}));
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(share.records().empty());
    EXPECT_FALSE(Files::exists(dir / "shares"));
}

TEST_F(ShareServiceTest, NoAppIsInstalledUnlessTheBehaviourListsIt)
{
    EXPECT_FALSE(share.isAppInstalled("com.instagram.android", "instagram"));
    ShareService::FakeBehaviour b;
    b.installedApps = {"instagram"};
    share.setBehaviour(b);
    EXPECT_TRUE(share.isAppInstalled("com.instagram.android", "instagram"));
    EXPECT_FALSE(share.isAppInstalled("com.example.other", ""));
}

TEST_F(ShareServiceTest, AFileShareHandsOverACopyWithItsOptions)
{
    ASSERT_TRUE(Files::writeText(dir / "image.igo", "jpeg bytes"));
    ASSERT_TRUE(share.shareFile(dir / "image.igo", "", "", {"com.instagram.ios", "com.instagram.exclusivegram"}));
    ASSERT_TRUE(share.shareFile(dir / "missing.igo", "", "", {}));
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{ShareService::COMPLETE, ShareService::CLOSED, ShareService::FAILED,
                                              ShareService::CLOSED}));
    const auto& r = share.records().at(0);
    EXPECT_EQ(r.options.packageName, "com.instagram.ios");
    EXPECT_EQ(r.options.documentType, "com.instagram.exclusivegram");
    std::string copy;
    ASSERT_TRUE(Files::readText(r.sharedFile, copy));
    EXPECT_EQ(copy, "jpeg bytes");
    EXPECT_TRUE(share.records().at(1).sharedFile.empty());
}
