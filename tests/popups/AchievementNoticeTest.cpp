/*
 * Steps an achievement banner by hand, one play_loop call per frame, and checks its queue,
 * timeline, saved flags and sound. _set queues a number; the step that finds the notice free takes
 * the front one, marks it as shown and plays the sound, and the steps after it run the frames.
 * Later fixtures swap the table before the base SetUp, because Pro is built there.
 */
#include "FeatureSupport.h"

#include "game/hud/AchievementNotice.h"
#include "platform/TextField.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Notice : FeatureFixture {
    AchievementNotice* notice = nullptr;
    void SetUp() override
    {
        FeatureFixture::SetUp();
        notice = &main->addChild(std::make_unique<AchievementNotice>());
    }
    int announced() const { return sounds.count(SOUND_ID::SYSTEM_NOTICE_ACHIEVEMENT); }
};
} // namespace

TEST_F(Notice, BannersPlayOneAfterAnotherEachFrameOnceAndSaveThatTheyWereShown)
{
    for (int n : {3, 5, 5, 7})
        notice->_set(n);
    EXPECT_EQ(notice->queue(), (std::deque<int32_t>{3, 5, 7})) << "each is queued once";
    const int last = notice->totalFrames();
    ASSERT_GT(last, 2);

    // Taking a banner costs a step of its own: 3 is showing but still hidden, and frame 1 comes
    // with the next call. A banner therefore lasts totalFrames() + 1 steps.
    notice->play_loop();
    EXPECT_EQ(notice->showing(), 3);
    EXPECT_EQ(notice->title_text.text(), "Purine Parade");
    EXPECT_EQ(savedInts("achievementNoticeFlgs")[3], 1);
    EXPECT_EQ(savedInts("achievementNoticeFlgs")[5], 0) << "marked only as its banner starts";
    EXPECT_EQ(announced(), 1);
    EXPECT_FALSE(notice->visible);
    for (int f = 1; f <= last; ++f) {
        notice->play_loop();
        ASSERT_EQ(notice->currentFrame(), f);
        ASSERT_EQ(notice->visible, f > 1) << f;
    }
    EXPECT_EQ(notice->stat(), AchievementNotice::STAT_IDLE);
    EXPECT_EQ(announced(), 1);

    notice->play_loop();
    EXPECT_EQ(notice->showing(), 5) << "the next one is taken on the step after the last frame";
    EXPECT_EQ(notice->currentFrame(), last) << "which still shows the last frame";
    EXPECT_EQ(announced(), 2);
    notice->play_loop();
    EXPECT_EQ(notice->currentFrame(), 1);
    EXPECT_FALSE(notice->visible);
}

TEST_F(Notice, IdleItStaysOnItsLastFrame)
{
    notice->_set(0);
    // One step takes the banner, totalFrames() steps play it, and the remaining 19 find nothing
    // queued.
    for (int i = 0; i < notice->totalFrames() + 20; ++i)
        notice->play_loop();
    EXPECT_EQ(notice->stat(), AchievementNotice::STAT_IDLE);
    EXPECT_EQ(notice->currentFrame(), notice->totalFrames());
    EXPECT_EQ(announced(), 1);
}

namespace {
struct NoticeWithoutARow : Notice {
    void SetUp() override
    {
        tables = withoutRow(&Pro::readClipTable, "AchievementTable", 4);
        Notice::SetUp();
    }
};
} // namespace

TEST_F(NoticeWithoutARow, ShowsQuestionMarksAndNoPicture)
{
    notice->_set(2);
    notice->play_loop();
    EXPECT_NE(notice->title_text.text(), "？？？");
    EXPECT_NE(notice->iconPicture().picture(), nullptr);
    notice->_set(3);
    // Achievement 2 has already been taken, so the last of these totalFrames() + 1 steps takes 3,
    // and the step after the loop puts it on frame 1.
    for (int i = 0; i <= notice->totalFrames(); ++i)
        notice->play_loop();
    notice->play_loop();
    EXPECT_EQ(notice->showing(), 3);
    EXPECT_EQ(notice->title_text.text(), "？？？");
    EXPECT_EQ(notice->iconPicture().picture(), nullptr);
}
