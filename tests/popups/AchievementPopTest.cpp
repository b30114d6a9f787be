/*
 * Runs the achievement book through its popup manager: paging, icon states, the detail panel,
 * sharing and the button that replays the ending. Tests write the state flags first, open the
 * book, send pointer input and then read the display objects, the recorded sounds and shares, and
 * the saved store. The page is drawn from the flags when the book opens or the page changes, so a
 * flag changed in between shows up later. Achievements count from 0 in code and from 1 on screen.
 */
#include "FeatureSupport.h"

#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "popups/AchievementPop.h"
#include "popups/EndingPop.h"
#include "shell/MyUtil.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Achievements : FeatureFixture {
    AchievementPop* pop = nullptr;
    EndingPop* ending = nullptr;

    void SetUp() override
    {
        FeatureFixture::SetUp();
        enterScene();
    }
    // Kept apart from SetUp so that a test can change the OS type or the screen offsets and build
    // the scene again. Both pointers then refer to the popups of the new scene, so nothing read
    // through the old ones should be kept except plain values.
    void enterScene()
    {
        enter([this](PopTestScene& s) {
            pop = s.popupManager->regist<AchievementPop>(0);
            ending = s.popupManager->regist<EndingPop>(0);
        });
    }
    // Sets the flags in memory without announcing or saving anything. Call it before openBook, so
    // that the page is drawn with these achievements unlocked.
    void release(std::initializer_list<int> nos)
    {
        for (int n : nos)
            (*st().achievementReleaseFlgs)[static_cast<size_t>(n)] = 1;
    }
    void openBook()
    {
        popups().openPopUp<AchievementPop>();
        // The opening ends on the 12th frame; after 11 the book still counts as opening, which the
        // ending button test relies on.
        frame(12);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    }
    // A finger landing on the slot: a roll-over, taken on the popup's next step.
    void touch(int slot) { tapAndStep(pop->icon(slot)); }
    AchievementDetailPanel& panel() { return pop->detailPanel(); }
    bool shown(const std::string& path) { return pop->findPart(path)->visible; }
    std::string noOf(int slot) { return pop->icon(slot).no_text.text(); }
    static std::string tail() { return "\nApps→" + MyUtil::getShareUrl() + "\n#SUSHI"; }
};
} // namespace

TEST_F(Achievements, ThreePagesOfTwentyNineWithinOneToThree)
{
    openBook();
    struct Page {
        int page;
        bool prev, next;
        // A page starts at (page - 1) * 29 + 1, so page 3 runs from 2 * 29 + 1 = 59 to 59 + 28 =
        // 87.
        const char* first;
        const char* last;
    } pages[] = {{1, false, true, "1", "29"}, {2, true, true, "30", "58"}, {3, true, false, "59", "87"}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        EXPECT_EQ(pop->pageNo(), p.page);
        EXPECT_EQ(shown("prev_btn"), p.prev);
        EXPECT_EQ(shown("next_btn"), p.next);
        EXPECT_EQ(noOf(0), p.first);
        EXPECT_EQ(noOf(28), p.last);
        for (int i = 0; i < AchievementPop::ICON_NUM; ++i)
            EXPECT_TRUE(pop->icon(i).visible) << i;
        // Page 3 has no next button, so the loop taps twice and leaves the book on the last page
        // for the tap on prev_btn.
        if (p.next)
            tapAndStep(*pop->findPart("next_btn"));
    }
    tapAndStep(*pop->findPart("prev_btn"));
    EXPECT_EQ(pop->pageNo(), 2);
    // Two taps forward and one back.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 3);
    pop->_close();
    frame(10);
    popups().openPopUp<AchievementPop>();
    EXPECT_EQ(pop->pageNo(), 2) << "the page stays between showings";

    // Out-of-range pages are clamped to the nearest end: 0 and -5 give page 1, 4 and 99 give page
    // 3. The first number is checked too, because the icons must be redrawn for the page that is
    // held, not the one asked for.
    for (auto [asked, held] : {std::pair{0, 1}, {-5, 1}, {4, 3}, {99, 3}}) {
        pop->setPageNo(asked);
        EXPECT_EQ(pop->pageNo(), held) << asked;
        EXPECT_EQ(noOf(0), std::to_string((held - 1) * 29 + 1));
    }
}

TEST_F(Achievements, AnIconShowsItsPictureOnceUnlockedAndIsNewUntilItsDetailWasOpened)
{
    // The lock depends on the release flag alone. The new mark needs an unlocked achievement with
    // an unopened detail, so a viewed flag on a locked one has no visible effect.
    struct Case {
        bool released, viewed;
        bool lock, picture, newMark;
    } cases[] = {
        {false, false, true, false, false},
        {false, true, true, false, false},
        {true, false, false, true, true},
        {true, true, false, true, false},
    };
    for (int i = 0; i < 4; ++i) {
        (*st().achievementReleaseFlgs)[static_cast<size_t>(i)] = cases[i].released;
        (*st().achievementCheckDetailFlgs)[static_cast<size_t>(i)] = cases[i].viewed;
    }
    openBook();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        AchievementIcon& icon = pop->icon(i);
        EXPECT_EQ(icon.lock_mc.visible, cases[i].lock);
        EXPECT_EQ(icon._in.visible, !cases[i].lock);
        // Locked icons have their picture as well; it stays out of sight because its parent _in is
        // hidden.
        EXPECT_NE(icon.picture().picture(), nullptr) << "set whenever the row exists";
        EXPECT_EQ(icon.new_mark.visible, cases[i].newMark);
        EXPECT_EQ(icon.no_text.text(), std::to_string(i + 1));
        EXPECT_FALSE(icon.select_mc.visible);
    }
}

TEST_F(Achievements, TouchingAnUnlockedIconShowsItsDetailAndSavesThatItWasViewed)
{
    release({11, 13});
    openBook();
    EXPECT_FALSE(panel().visible);
    int clicks = sounds.count(SOUND_ID::SYSTEM_BUTTON);
    // On page 1 the slot equals the achievement number, so slot 11 is achievement 11 and its title
    // reads "12.".
    touch(11);
    EXPECT_EQ(pop->selectAchievementNo(), 11);
    ASSERT_TRUE(panel().visible);
    EXPECT_EQ(panel().title_text.text(), "12.Quiet Please");
    EXPECT_EQ(panel().detail_text.text(), "Switch the sound off 10 times in one sitting.");
    EXPECT_FALSE(panel().lock_mc.visible);
    EXPECT_EQ(savedInts("achievementCheckDetailFlgs")[11], 1) << "saved at once";
    EXPECT_TRUE(pop->icon(11).select_mc.visible);
    EXPECT_TRUE(pop->icon(11).new_mark.visible) << "the new mark stays until the page is drawn again";
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), clicks) << "an icon makes no sound";

    // A finger sliding from one icon onto another selects the second.
    rt::Point a = pop->icon(11).localToGlobal({0, 0}), b = pop->icon(13).localToGlobal({0, 0});
    stage_->queuePointer(rt::Stage::PointerAction::Down, a.x, a.y);
    frame();
    stage_->queuePointer(rt::Stage::PointerAction::Move, b.x, b.y);
    // The move must be handled first and the selection is taken on a later popup step, hence two
    // frames before the finger lifts.
    frame(2);
    stage_->queuePointer(rt::Stage::PointerAction::Up, b.x, b.y);
    frame();
    EXPECT_EQ(panel().title_text.text(), "14.Kids' Menu");
    EXPECT_FALSE(pop->icon(11).select_mc.visible);
    EXPECT_TRUE(pop->icon(13).select_mc.visible);
}

TEST_F(Achievements, TouchingALockedIconForgetsTheSelectionAndChangesNothingOnScreen)
{
    release({11});
    openBook();
    touch(11);
    touch(12);
    // The selection is cleared to -1, while the panel and the highlight still show achievement 11.
    // Code that needs the current achievement must not infer it from what is on screen.
    EXPECT_EQ(pop->selectAchievementNo(), -1);
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().title_text.text(), "12.Quiet Please");
    EXPECT_TRUE(pop->icon(11).select_mc.visible);
    EXPECT_EQ(savedInts("achievementCheckDetailFlgs")[12], 0);
    tapAndStep(*pop->findPart("next_btn"));
    EXPECT_FALSE(panel().visible) << "a page change hides the detail";
    tapAndStep(*pop->findPart("prev_btn"));
    EXPECT_FALSE(pop->icon(11).select_mc.visible) << "and the highlight";
    EXPECT_FALSE(pop->icon(11).new_mark.visible) << "the page drawn again shows it viewed";
}

TEST_F(Achievements, TheDetailSharesTheTitleFirstThenTheNumberAndTheName)
{
    release({0});
    struct Case {
        unsigned traveler;
        std::string text;
    } cases[] = {
        {0, "Nabelune Achievement 1「Steady Hands」" + tail()},
        {1, "Nabelune Achievement 1「Steady Hands」🍣" + tail()},
    };
    openBook();
    touch(0);
    for (const Case& c : cases) {
        st().imTimetraveler(c.traveler);
        // Assigning a fresh recorder over the old one empties it in place, so each pass sees one
        // text at index 0 instead of adding to the previous pass.
        share = RecordingShare{};
        tapAndStep(panel().share_btn);
        ASSERT_EQ(share.texts.size(), 1u);
        EXPECT_EQ(share.texts[0], c.text);
        EXPECT_EQ(share.links[0], MyUtil::getShareUrl());
        EXPECT_EQ(share.pictures[0], bitmaps->getAchievementBd(0));
    }
    tapAndStep(panel().insta_btn);
    EXPECT_EQ(share.imageShares, 1);
    // share_btn has already recorded a picture in this recorder, so the image share's own picture
    // is the last one.
    EXPECT_EQ(share.pictures.back(), bitmaps->getAchievementBd(0));
}

TEST_F(Achievements, OnAndroidTheDetailOffersNoImageShare)
{
    main->setOsTypeFromManufacturer("Android");
    // The scene from SetUp was built before the OS type changed, so it is built again for the
    // panel to take the new type into account.
    enterScene();
    release({0});
    openBook();
    touch(0);
    EXPECT_FALSE(panel().insta_btn.visible);
    // The tap goes to the hidden button on purpose: hiding it has to stop the share as well.
    tapAndStep(panel().insta_btn);
    EXPECT_EQ(share.imageShares, 0);
}

TEST_F(Achievements, TheEndingButtonAppearsOnceTheEndingWasSeenAndReplaysIt)
{
    struct Case {
        unsigned seen, replayed;
        bool button, newMark;
    } cases[] = {{0, 0, false, false}, {1, 0, true, true}, {1, 1, true, false}};
    // The cases reopen the same popup, so the button and its mark have to be worked out afresh at
    // each opening, not once at construction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen * 10 + c.replayed);
        st().endDispFlg(c.seen);
        st().endAchieveKakuninFlg(c.replayed);
        popups().openPopUp<AchievementPop>();
        frame(11);
        EXPECT_FALSE(shown("end_btn")) << "not while opening";
        frame();
        EXPECT_EQ(shown("end_btn"), c.button);
        if (c.button) {
            EXPECT_EQ(shown("end_btn.new_mark"), c.newMark);
        }
        pop->_close();
        // Lets the closing run out before the next case opens the book again.
        frame(10);
    }
    openBook();
    int clicks = sounds.count(SOUND_ID::SYSTEM_BUTTON);
    // Drops the music recorded so far, so that the single entry checked below comes from this tap.
    sounds.bgm.clear();
    tapAndStep(*pop->findPart("end_btn"));
    EXPECT_EQ(st().endAchieveKakuninFlg(), 1u);
    EXPECT_EQ(saved("endAchieveKakuninFlg"), "1");
    EXPECT_FALSE(shown("end_btn.new_mark"));
    EXPECT_EQ(ending->stat, PopUp::STAT_OPENING) << "over the book";
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), clicks + 1);
    ASSERT_EQ(sounds.bgm.size(), 1u);
    EXPECT_EQ(sounds.bgm[0], std::make_pair(SOUND_ID::BGM_END, 0.0)) << "at once, no fade";
}

TEST_F(Achievements, EdgePinnedChildrenFollowTheScreensOffsets)
{
    // Positions are copied as values, because enterScene points pop at another popup.
    rt::Point before[5];
    const char* names[] = {"end_btn", "prev_btn", "next_btn", "title_logo", "close_btn"};
    for (int i = 0; i < 5; ++i)
        before[i] = {pop->findPart(names[i])->x, pop->findPart(names[i])->y};
    double panelY = panel().y;
    main->stdX = -40;
    main->stdY = -60;
    enterScene();
    // Shifts for stdX -40 and stdY -60. end_btn takes the whole of stdX and half of stdY, giving
    // (-40, -30). The arrows move half of stdX outwards, -20 and +20, and down by 30. The logo
    // goes up by 30 and close_btn down by 30. The panel moves by a third of stdY, -20.
    rt::Point moved[] = {{-40, -30}, {-20, 30}, {20, 30}, {0, -30}, {0, 30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(pop->findPart(names[i])->x, before[i].x + moved[i].x) << names[i];
        EXPECT_DOUBLE_EQ(pop->findPart(names[i])->y, before[i].y + moved[i].y) << names[i];
    }
    EXPECT_DOUBLE_EQ(panel().y, panelY - 20);
}

namespace {
// Line 12 of the achievement table (achievement 11) is no row.
struct AchievementsWithoutARow : Achievements {
    void SetUp() override
    {
        // Has to come before the base SetUp, which builds Pro from this source.
        tables = withoutRow(&Pro::readClipTable, "AchievementTable", 12);
        Achievements::SetUp();
    }
};
} // namespace

TEST_F(AchievementsWithoutARow, ShowQuestionMarksAndNoPicture)
{
    ASSERT_EQ(pro->getAchievementName(11), "");
    // Without this check a missing picture could simply mean that none exists; here it must come
    // from the missing row.
    ASSERT_NE(bitmaps->getAchievementBd(11), nullptr) << "a picture of its own would be there";
    release({10, 11});
    openBook();
    EXPECT_TRUE(rt::child(pop->icon(11)._in, "unknown_text").visible);
    EXPECT_EQ(pop->icon(11).picture().picture(), nullptr);
    EXPECT_FALSE(rt::child(pop->icon(10)._in, "unknown_text").visible);
    // Opening a complete achievement first fills the panel, so the empty text and picture checked
    // next show that the old content was cleared, not that it was never set.
    touch(10);
    touch(11);
    EXPECT_EQ(panel().title_text.text(), "12.？？？");
    EXPECT_EQ(panel().detail_text.text(), "");
    EXPECT_EQ(panel().picture().picture(), nullptr);
}
