/*
 * Opens the quiz popups from their buttons and checks what they show, save and reset. The helpers
 * tap a button and then step enough frames for the slide, since a popup takes input only when it
 * is fully open. Choosing another course or confirming a reset leads to a new quiz scene, so those
 * tests wait for it and go on with the returned reference. The flags and counts in states()
 * outlive a scene, and tests set them before opening a popup that reads them.
 */
#include "QuizFixture.h"

#include "quiz/QuizAllResetPop.h"
#include "quiz/QuizResetPop.h"
#include "quiz/QuizSettingPop.h"
#include "shell/PopUpManager.h"
#include "shell/Tab.h"

namespace {

struct QuizPopUpTest : QuizFixture {
    // Hands out the popup only when it is open. The ASSERT macros of gtest need a void function,
    // so a missing or late popup ends the test through nltest.
    QuizSettingPop& openSetting(QuizScene& s)
    {
        tap(part(s, "setting_btn"));
        frames(14); // 0.5 s of opening
        auto& pop = nltest::need(s.popupManager().getPopUp<QuizSettingPop>(), "setting popup");
        if (pop.stat != PopUp::STAT_OPENED)
            nltest::endTest("the setting popup is not open after 0.5 s");
        return pop;
    }
    void closeAndSettle(QuizPopUp& pop)
    {
        tap(part(pop, "container.close_btn"));
        // A little longer than the ten frames after which the last test finds a popup closed.
        frames(12);
    }
    std::vector<bool> visibleRows(QuizSettingPop& pop)
    {
        std::vector<bool> v;
        for (int i = 0; i < QuizSettingPop::Q_LV_NUM; ++i) {
            // A row and its toggle must show and hide together, so the returned list holds for
            // both.
            EXPECT_EQ(pop.row(i).visible, pop.selectMark(i).visible);
            v.push_back(pop.row(i).visible);
        }
        return v;
    }
};

TEST_F(QuizPopUpTest, OnlyUnlockedCoursesHaveAToggleAndARow)
{
    // 95 is one short of the 96 that Adept needs, which leaves Novice (20) and Helper (50)
    // unlocked.
    QuizScene& s = quizAt(0, 1, 0, 95);
    QuizSettingPop& pop = openSetting(s);
    EXPECT_EQ(visibleRows(pop), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(pop.selectMark(0).currentFrame(), 1); // the current course, chosen
    EXPECT_EQ(pop.selectMark(1).currentFrame(), 2);
}

TEST_F(QuizPopUpTest, ClosingWithoutAChangeStaysOnTheSameQuestion)
{
    QuizScene& s = quizAt(1, 4, 2, 95);
    QuizSettingPop& pop = openSetting(s);
    tap(pop.selectMark(1)); // the current course again
    EXPECT_EQ(pop.selectNo, 1);
    closeAndSettle(pop);
    // The scene object itself must be the same; equal course and question would not rule out a
    // reload.
    EXPECT_EQ(main->sceneController->currentSceneObject(), &s);
    EXPECT_FALSE(main->sceneController->switching());
    EXPECT_EQ(states().qLv(), 1u);
}

TEST_F(QuizPopUpTest, ChoosingAnotherCourseSavesItAndShowsItsDueQuestion)
{
    (*states().qCounter)[0] = 5;
    (*states().qCorrectCounter)[0] = 4;
    // This sets the counts of course 3 and must leave Novice at the question 5 set above.
    QuizScene& s = quizAt(3, 9, 1);
    QuizSettingPop& pop = openSetting(s);
    tap(pop.selectMark(0));
    EXPECT_EQ(pop.selectNo, 0);
    tap(part(pop, "container.close_btn"));
    QuizScene& novice = waitForScene<QuizScene>(QuizScene::sceneClass());
    // Only addresses are compared. From here on the test works with novice and leaves s alone.
    EXPECT_NE(&novice, &s);
    EXPECT_EQ(states().qLv(), 0u);
    EXPECT_EQ(MySqlLite::getLocal("gameMain").data["qLv"].toInt(), 0);
    EXPECT_EQ(text(novice, "lv_text"), "Novice Course");
    EXPECT_EQ(text(novice, "qCounter_text"), "Question 5");
    // Question numbers are kept per course.
    QuizSettingPop& back = openSetting(novice);
    tap(back.selectMark(3));
    tap(part(back, "container.close_btn"));
    EXPECT_EQ(text(waitForScene<QuizScene>(QuizScene::sceneClass()), "qCounter_text"), "Question 9");
}

TEST_F(QuizPopUpTest, UnlockNoticesShowOnTheFirstOpeningAfterTheUnlockOnly)
{
    // 50 is exactly Helper's limit. Its shown flag is still 0, while Novice counts as seen because
    // its scene was entered.
    QuizScene& s = quizAt(0, 1, 0, 50);
    auto& info = rt::child<rt::MovieClip>(s, "setting_btn.info_mark");
    EXPECT_TRUE(info.visible); // Helper is unlocked and not shown yet
    QuizSettingPop& pop = openSetting(s);
    EXPECT_FALSE(info.visible);
    EXPECT_FALSE(rt::child(pop.row(0), "info_mark").visible);
    EXPECT_TRUE(rt::child(pop.row(1), "info_mark").visible);
    // The flags are already stored while the popup still shows Helper's mark, so the marks must
    // reflect the state before this opening.
    EXPECT_EQ(vec(states().qLvReleaseDisplayedFlgs), (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
    closeAndSettle(pop);
    QuizSettingPop& again = openSetting(s);
    EXPECT_FALSE(rt::child(again.row(1), "info_mark").visible);
}

TEST_F(QuizPopUpTest, RowsOfClearedCoursesShowTheirClearMark)
{
    (*states().qLvClearFlgs)[1] = 1;
    QuizSettingPop& pop = openSetting(quizAt(0, 1, 0));
    EXPECT_FALSE(rt::child(pop.row(0), "clear_mark").visible);
    EXPECT_TRUE(rt::child(pop.row(1), "clear_mark").visible);
}

TEST_F(QuizPopUpTest, TheResetOfAllCoursesClearsEverythingButTheShownUnlocks)
{
    for (size_t i = 0; i < 6; ++i) {
        (*states().qCounter)[i] = 7;
        (*states().qCorrectCounter)[i] = 3;
        (*states().qLvClearFlgs)[i] = 1;
        (*states().qLvReleaseDisplayedFlgs)[i] = 1;
    }
    // Starts in course 4 so that the return to Novice is a visible change.
    QuizScene& s = quizAt(4, 7, 3);
    QuizSettingPop& pop = openSetting(s);
    tap(part(pop, "container._in.reset_btn"));
    frames(14);
    auto* all = s.popupManager().getPopUp<QuizAllResetPop>();
    ASSERT_EQ(all->stat, PopUp::STAT_OPENED);
    // Closed without ok, the course choice is open beneath it again.
    closeAndSettle(*all);
    EXPECT_EQ(pop.stat, PopUp::STAT_OPENED);
    EXPECT_EQ(s.popupManager().findFront(), &pop);
    tap(part(pop, "container._in.reset_btn"));
    frames(14);
    tap(part(*all, "container._in.ok_btn"));
    QuizScene& fresh = waitForScene<QuizScene>(QuizScene::sceneClass());
    EXPECT_EQ(states().qLv(), 0u);
    EXPECT_EQ(vec(states().qLvClearFlgs), (std::vector<int32_t>(6, 0)));
    EXPECT_EQ(vec(states().qCorrectCounter), (std::vector<int32_t>(6, 0)));
    // The reset leaves every count at 0. The new Novice scene takes 0 as a fresh start and sets 1,
    // and the other courses keep 0 until they are entered.
    EXPECT_EQ(vec(states().qCounter), (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(vec(states().qLvReleaseDisplayedFlgs), (std::vector<int32_t>(6, 1)));
    EXPECT_EQ(text(fresh, "lv_text"), "Novice Course");
    EXPECT_FALSE(rt::child(fresh, "setting_btn.info_mark").visible);
}

TEST_F(QuizPopUpTest, TheResetPopupShowsTheBadgeOfTheCourseItResets)
{
    QuizScene& s = quizAt(5, 3, 2);
    tap(part(s, "reset_btn"));
    frames(14);
    auto* pop = s.popupManager().getPopUp<QuizResetPop>();
    // Clip frames count from 1, so course 5 has its badge on frame 6.
    EXPECT_EQ(rt::child<rt::MovieClip>(*pop, "container._in.lv_mc").currentFrame(), 6);
    tap(part(*pop, "container._in.ok_btn"));
    waitForScene<QuizScene>(QuizScene::sceneClass());
    EXPECT_EQ(vec(states().qCounter)[5], 1);
    EXPECT_EQ(vec(states().qCorrectCounter)[5], 0);
}

TEST_F(QuizPopUpTest, PopupButtonsActOnlyOnceTheyAreFullyOpenAndTheContainerSlidesIn)
{
    QuizScene& s = quizAt(0, 1, 0);
    tap(part(s, "reset_btn"));
    auto* pop = s.popupManager().getPopUp<QuizResetPop>();
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENING);
    // The container comes in from below, where y is greater, and is in place at 0.
    EXPECT_GT(pop->container().y, 0);
    // If this tap counted, the popup would be closing and could not reach STAT_OPENED below.
    tap(part(*pop, "container.close_btn")); // still opening: ignored
    frames(14);
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(pop->container().y, 0);
    tap(part(*pop, "container.close_btn"));
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSING);
    frames(10);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(pop->container().y, QuizPopUp::SLIDE_Y);
}

} // namespace
