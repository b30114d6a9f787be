/*
 * Takes the popup for a newly released sushi through opening, sharing, closing and reopening, and
 * checks what it shows and which sounds, ads and shares come out. Tests reserve the popup with a
 * number through celebrate(), run the rest of the opening and then count frames, because the ad,
 * the share buttons and the close button come in on frames of their own. The number is set before
 * the reservation, since the texts are filled in as the popup opens.
 */
#include "PopupFixture.h"

#include "lane/pieces/MC_SUSHI.h"
#include "platform/BitmapData.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/ReviewPops.h"
#include "popups/SushiReleasePop.h"
#include "shell/MyUtil.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct SushiRelease : PopupFixture {
    SushiReleasePop* pop = nullptr;
    ReviewThanksPop* front = nullptr;

    void SetUp() override
    {
        PopupFixture::SetUp();
        enter([this](PopTestScene& s) {
            front = s.popupManager->regist<ReviewThanksPop>(0);
            pop = s.popupManager->regist<SushiReleasePop>(1);
        });
    }
    rt::MovieClip& clip(const std::string& path) { return pop->part<rt::MovieClip>(path); }
    std::string text(const std::string& path) { return pop->part<rt::TextField>(path).text(); }
    bool shown(const std::string& path) { return pop->findPart(path)->visible; }
    // Goes through a reservation and not openPopUp(), so the opening starts on the frame run here.
    // That frame is already step 1 of 48, and toOpened() runs the other 47.
    void celebrate(int no)
    {
        pop->sushiNo = no;
        popups().openYoyaku<SushiReleasePop>();
        frame();
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENING);
    }
    // Runs the 48 opening steps (one of them ran with the reservation).
    void toOpened()
    {
        frame(47);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    }
    static std::string tail() { return "\nNabelune\nApps→" + MyUtil::getShareUrl() + "\n#SUSHI"; }
};
} // namespace

TEST_F(SushiRelease, ShowsTheNumberNameAndIncomeAndSharesThem)
{
    struct Case {
        int no;
        unsigned traveler;
        const char* name;
        const char* produce;
        std::string shared;
    } cases[] = {
        {10, 0, "Octopus", "5.120A /lap", "New Sushi! 「10.Octopus」" + tail()},
        {10, 1, "Octopus", "5.120A /lap", "New Sushi! 「10.Octopus」🍣" + tail()},
        {1, 0, "Tuna", "10 /lap", "New Sushi! 「1.Tuna」" + tail()},
    };
    // The cases share one popup, so a pass ends by closing it and running 10 frames; a reservation
    // waits while the popup is still in front.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        st().imTimetraveler(c.traveler);
        celebrate(c.no);
        EXPECT_EQ(text("text_mc._in.no_text"), std::to_string(c.no));
        EXPECT_EQ(text("text_mc._in.name_text"), c.name);
        EXPECT_EQ(text("text_mc._in.produce_text"), c.produce);
        auto& holder = pop->part<rt::DisplayObjectContainer>("sushi_mc._in");
        ASSERT_EQ(holder.numChildren(), 1);
        auto* sushi = dynamic_cast<MC_SUSHI*>(holder.getChildAt(0));
        ASSERT_NE(sushi, nullptr);
        EXPECT_EQ(sushi->sushiNo(), c.no);
        toOpened();
        // The share button takes taps from its frame 14 on and stands on frame 2 when the opening
        // ends, so 14 more frames are enough.
        frame(14);
        share.texts.clear();
        tapAndStep(*pop->findPart("share_btn"));
        ASSERT_EQ(share.texts.size(), 1u);
        EXPECT_EQ(share.texts[0], c.shared);
        EXPECT_EQ(share.links[0], MyUtil::getShareUrl());
        pop->_close();
        frame(10);
    }
}

TEST_F(SushiRelease, ANumberWithoutATableRowShowsQuestionMarksAndNoPicture)
{
    // 300 has no row in the table: the name falls back to question marks and the picture holder
    // stays empty, but the popup still opens and can be shared under that number.
    celebrate(300);
    EXPECT_EQ(text("text_mc._in.name_text"), "？？？");
    EXPECT_EQ(pop->part<rt::DisplayObjectContainer>("sushi_mc._in").numChildren(), 0);
    toOpened();
    frame(14);
    tapAndStep(*pop->findPart("share_btn"));
    ASSERT_EQ(share.texts.size(), 1u);
    EXPECT_EQ(share.texts[0], "New Sushi! 「300.？？？」" + tail());
}

TEST_F(SushiRelease, OpensOnTheBackgroundThenStartsItsPicturesAndPlacesTheMRecOnItsFrame)
{
    celebrate(10);
    EXPECT_DOUBLE_EQ(pop->alpha, 1) << "fully opaque from the start";
    EXPECT_EQ(clip("haikei").currentFrame(), 2);
    for (const char* c : {"title_mc", "text_mc", "sushi_mc", "shikari", "share_btn", "insta_btn", "waku"})
        EXPECT_FALSE(shown(c)) << c;
    // celebrate() ran step 1 and left the background on frame 2, so 46 more steps make 47 and put
    // it on frame 48. The step after that ends the opening and starts the other parts.
    frame(46);
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENING);
    EXPECT_EQ(clip("haikei").currentFrame(), 48) << "the background fills the opening";
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_LVUP), 0);
    frame();
    ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_LVUP), 1);
    for (const char* c : {"title_mc", "text_mc", "sushi_mc", "shikari", "share_btn", "insta_btn", "waku"})
        EXPECT_EQ(clip(c).currentFrame(), 2) << c;
    // The parts stand on frame 2 here: six steps bring waku to 8, with no ad yet, and the seventh
    // to 9, where the ad is asked for.
    frame(6);
    EXPECT_EQ(ads.count("show"), 0);
    frame();
    EXPECT_EQ(clip("waku").currentFrame(), 9);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show:ad_dummy@320,882,456"});
    EXPECT_FALSE(shown("close_btn"));
    // Seven steps have passed since the opening ended, so these 40 make 47 and the next one is the
    // 48th.
    frame(40);
    EXPECT_FALSE(shown("close_btn"));
    frame();
    EXPECT_TRUE(shown("close_btn")) << "48 steps after the opening ended";
}

TEST_F(SushiRelease, TheShareButtonsTakeTapsOnlyFromTheirOwnFrame)
{
    struct Case {
        const char* button;
        int frameAtHandler;
        bool taken;
    } cases[] = {{"share_btn", 13, false}, {"share_btn", 14, true}, {"insta_btn", 11, false}, {"insta_btn", 12, true}};
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " + std::to_string(c.frameAtHandler));
        // A new recorder per case, so that the sum below counts this case's tap and nothing from
        // earlier ones.
        share = RecordingShare{};
        celebrate(10);
        toOpened();
        // The handler runs two frames after the tap.
        while (clip(c.button).currentFrame() < c.frameAtHandler - 2)
            frame();
        // For a handler frame of 13 the loop above stops on 11, and the two frames of the tap
        // bring the clip to 13, one short of where share_btn answers.
        tapAndStep(*pop->findPart(c.button));
        EXPECT_EQ(share.texts.size() + share.imageShares, c.taken ? 1u : 0u);
        pop->_close();
        frame(10);
    }
}

TEST_F(SushiRelease, TheSharePictureIsThePopupWithinItsCaptureFrame)
{
    celebrate(10);
    toOpened();
    frame(20);
    tapAndStep(*pop->findPart("share_btn"));
    ASSERT_EQ(share.pictures.size(), 1u);
    auto& pic = *share.pictures[0];
    EXPECT_EQ(pic.width(), 600);
    EXPECT_EQ(pic.height(), 560);
    EXPECT_FALSE(pic.transparent());
    EXPECT_NE(pic.getPixel32(300, 260) & 0xFFFFFF, 0u) << "the sushi frame is drawn";
}

TEST_F(SushiRelease, OnAndroidTheImageShareIsNeverOffered)
{
    main->setOsTypeFromManufacturer("Android");
    // Built anew so that it reads the platform.
    sceneController->toScene(PopTestScene::cls());
    frame(30);
    ASSERT_EQ(PopTestScene::built, 2);
    EXPECT_FALSE(pop->instagramAllowed());
    celebrate(10);
    toOpened();
    frame(30);
    EXPECT_FALSE(shown("insta_btn"));
    tapAndStep(*pop->findPart("insta_btn"));
    EXPECT_EQ(share.imageShares, 0);
}

TEST_F(SushiRelease, ClosingTakesTheMRecDownClicksThenCloses)
{
    traceClosing<SushiReleasePop>("hook");
    celebrate(10);
    toOpened();
    frame(50);
    trail.clear();
    tapAndStep(*pop->findPart("close_btn"));
    EXPECT_EQ(trail, (std::vector<std::string>{"close", "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON), "hook", "footer"}));
}

TEST_F(SushiRelease, LosingTheFrontTakesTheMRecDownUntilItIsTheFrontAgain)
{
    celebrate(10);
    toOpened();
    // Ten frames go past the seventh, on which the ad is shown; without that there would be
    // nothing to take down.
    frame(10);
    ASSERT_EQ(ads.count("show"), 1);
    popups().openPopUp<ReviewThanksPop>();
    EXPECT_EQ(ads.calls.back(), "close");
    frame(12);
    ads.calls.clear();
    tapAndStep(*front->findPart("close_btn"));
    frame(8);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show:ad_dummy@320,882,456"});
}

TEST_F(SushiRelease, AHigherNumberReservedMeanwhileReopensWithThatNumber)
{
    celebrate(10);
    toOpened();
    // The number changes while 10 is still on screen. The text keeps 10 because it is filled in at
    // opening, and the reserved opening, which starts once the close button is pressed, reads 12.
    pop->sushiNo = 12;
    popups().openYoyaku<SushiReleasePop>();
    frame(60);
    EXPECT_EQ(text("text_mc._in.no_text"), "10") << "waits while this one is in front";
    tapAndStep(*pop->findPart("close_btn"));
    frame();
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENING);
    EXPECT_EQ(text("text_mc._in.no_text"), "12");
}
