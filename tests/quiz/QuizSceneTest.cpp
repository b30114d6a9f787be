/*
 * Plays the quiz scene in the running game and checks its texts, marks, sounds and saved counts.
 * Most tests place a course at a given question with a given number of right answers through
 * quizAt, answer it, and compare the screen with states(). Misses are not set directly: they
 * follow from the questions already answered less the right ones. An answer is counted at once,
 * and the next screen is built from those counts, so the tests look at both the screen of the
 * answer and the one after it.
 */
#include "QuizFixture.h"

#include "platform/BitmapData.h"
#include "quiz/QuizChallengeMeter.h"
#include "quiz/QuizClearPop.h"
#include "quiz/QuizLifeDisplay.h"
#include "quiz/QuizResetPop.h"
#include "save/MySqlLite.h"
#include "sound/MySound.h"
#include "sound/MySoundManager.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "shell/PopUpManager.h"
#include "title/TitleScene.h"

namespace {

struct QuizSceneTest : QuizFixture {
    // Sound effects are looked up by their id written as a decimal string.
    bool playing(int32_t id) { return main->soundMaster->sm->getSE(std::to_string(id))->playFlg == 1; }
};

// Holds the four challenge marks as one value, so that a test compares them together. It is filled
// by position, so the order of the fields must match marksOf and the expected values.
struct Marks {
    bool meter, lives, fail, clear;
    bool operator==(const Marks&) const = default;
};
// Lets gtest print the marks by name when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Marks& m)
{
    return o << "meter " << m.meter << " lives " << m.lives << " fail " << m.fail << " clear " << m.clear;
}
Marks marksOf(QuizScene& s)
{
    return {rt::child(s, "challenging_meter").visible, rt::child(s, "lifeDisplay").visible,
            rt::child(s, "fail_mark").visible, rt::child(s, "clear_mark").visible};
}
// Has an entry for every icon up to LIFE_NUM_MAX, so a comparison also proves that the icons
// beyond the course's lives are hidden.
std::vector<std::string> lifeFrames(QuizScene& s)
{
    std::vector<std::string> out;
    auto& lives = rt::child<QuizLifeDisplay>(s, "lifeDisplay");
    for (int i = 0; i < QuizLifeDisplay::LIFE_NUM_MAX; ++i)
        out.push_back(lives.life(i).visible ? lives.life(i).currentLabel() : "hidden");
    return out;
}

TEST_F(QuizSceneTest, AFreshCourseShowsItsFirstQuestionAndCountsAnAnswerAtOnce)
{
    // 20 is the top of Novice's range and just enough to unlock it.
    states().newestSushiNo(20);
    QuizScene& s = toQuiz();
    EXPECT_EQ(text(s, "lv_text"), "Novice Course");
    EXPECT_EQ(rt::child<rt::MovieClip>(s, "lv_mc").currentFrame(), 1);
    EXPECT_EQ(text(s, "qCounter_text"), "Question 1");
    EXPECT_EQ(text(s, "qType_text"), "Guess the Sushi");
    EXPECT_EQ(text(s, "score_board._text"), "0.0");
    EXPECT_EQ(marksOf(s), (Marks{true, true, false, false}));
    // The exact 21.5 is cut to 21.
    EXPECT_EQ(rt::child<QuizChallengeMeter>(s, "challenging_meter").barWidth(), 21); // 215 x 1 / 10
    EXPECT_FALSE(part(s, "next_btn").visible);
    EXPECT_EQ(vec(states().qLvReleaseDisplayedFlgs)[0], 1); // entering counts as having seen it

    int ads = main->quizAdCounter;
    answer(s, true);
    EXPECT_EQ(s.stat, QuizScene::STAT_ANSWER);
    EXPECT_TRUE(playing(SOUND_ID::SYSTEM_QUIZ_CORRECT));
    EXPECT_FALSE(playing(SOUND_ID::SYSTEM_BEEP));
    EXPECT_TRUE(part(s, "next_btn").visible);
    EXPECT_EQ(text(s, "score_board._text"), "100.0");
    EXPECT_EQ(main->quizAdCounter, ads + 1);
    // Counted and saved in the frame of the answer, before the player leaves.
    EXPECT_EQ(vec(states().qCounter)[0], 2);
    EXPECT_EQ(vec(states().qCorrectCounter)[0], 1);
    // The six counts are saved as one string, separated by commas, with course 0 first.
    EXPECT_EQ(MySqlLite::getLocal("gameMain").data["qCounter"].toString(), "2,0,0,0,0,0");

    QuizScene& second = next();
    EXPECT_EQ(text(second, "qCounter_text"), "Question 2");
    EXPECT_EQ(text(second, "score_board._text"), "100.0"); // one right of one answered
}

TEST_F(QuizSceneTest, TheFirstNoviceMissFailsTheChallengeAndQuestionsGoOn)
{
    QuizScene& s = quizAt(0, 1, 0, 20);
    answer(s, false);
    EXPECT_TRUE(playing(SOUND_ID::SYSTEM_BEEP));
    EXPECT_FALSE(playing(SOUND_ID::SYSTEM_QUIZ_CORRECT));
    // Novice has a single life, so one miss is enough. On the screen of the miss the lives stay in
    // view to show the lost one.
    EXPECT_EQ(marksOf(s), (Marks{false, true, true, false}));
    EXPECT_EQ(lifeFrames(s)[0], "FRAME_MISS");
    EXPECT_EQ(text(s, "score_board._text"), "0.0");
    QuizScene& second = next();
    EXPECT_EQ(text(second, "qCounter_text"), "Question 2");
    // From the next screen on the lives are gone too and the fail mark stands alone.
    EXPECT_EQ(marksOf(second), (Marks{false, false, true, false}));
    answer(second, true);
    EXPECT_EQ(text(second, "score_board._text"), "50.0");
}

TEST_F(QuizSceneTest, TheClearIsTestedOnTheAnswerToTheLastChallengeQuestionOnly)
{
    // n is the question on screen and right is the count before its answer. Helper with 17 right
    // at question 20 reaches 18 of 20, which is the required 90 percent, while a miss leaves 85.
    // In the last row 11 of 11 are right, but question 11 lies past the ten of the challenge.
    struct Case {
        const char* what;
        uint32_t course;
        int32_t n, right;
        bool answerRight, clears;
    };
    const Case cases[] = {
        {"Novice, ten right in a row", 0, 10, 9, true, true},
        {"Novice, the tenth missed", 0, 10, 9, false, false},
        {"Helper, 18 right and 2 wrong", 1, 20, 17, true, true},
        {"Helper, 17 right of 20", 1, 20, 17, false, false},
        {"Novice, past the challenge", 0, 11, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*states().qLvClearFlgs)[c.course] = 0;
        // The game runs on from case to case, so a clear sound left from an earlier one would be
        // taken for this one's. The clear flag is set back above for the same reason.
        main->soundMaster_capsule->stopSEAll();
        QuizScene& s = quizAt(c.course, c.n, c.right);
        answer(s, c.answerRight);
        EXPECT_EQ(vec(states().qLvClearFlgs)[c.course], c.clears ? 1 : 0);
        EXPECT_EQ(s.popupManager().isActive_Pop<QuizClearPop>(), c.clears);
        EXPECT_EQ(playing(SOUND_ID::SYSTEM_QUIZ_CLEAR), c.clears);
        if (c.clears) {
            EXPECT_EQ(marksOf(s), (Marks{false, false, false, true}));
        }
    }
}

TEST_F(QuizSceneTest, MissesUpToTheLivesFailTheChallenge)
{
    // Helper: 3 lives. Two misses keep one life; the third miss fails.
    QuizScene& s = quizAt(1, 5, 2);
    // At question 5 four are answered, and 2 right leave 2 misses. Icons go out from the last life
    // towards the first.
    EXPECT_EQ(marksOf(s), (Marks{true, true, false, false}));
    EXPECT_EQ(lifeFrames(s), (std::vector<std::string>{"FRAME_DEFAULT", "FRAME_MISS", "FRAME_MISS", "hidden", "hidden",
                                                      "hidden", "hidden", "hidden", "hidden", "hidden", "hidden", "hidden"}));
    answer(s, false);
    EXPECT_EQ(marksOf(s), (Marks{false, true, true, false}));
    // 2 right of 5 answered.
    EXPECT_EQ(text(s, "score_board._text"), "40.0");
    // A course that failed within its challenge cannot clear at its last question.
    QuizScene& last = quizAt(1, 20, 16);
    // 19 answered and 16 right make 3 misses, as many as Helper has lives, so the scene opens
    // already failed.
    EXPECT_EQ(marksOf(last), (Marks{false, false, true, false}));
    answer(last, true);
    EXPECT_EQ(vec(states().qLvClearFlgs)[1], 0);
}

TEST_F(QuizSceneTest, LivesAndTheMeterFollowTheChallenge)
{
    // Expert: 11 lives; 4 misses leave icons 0 to 6 lit.
    QuizScene& s = quizAt(4, 9, 4);
    // Question 9 means eight answered, and 4 of them right leave the 4 misses.
    auto frames = lifeFrames(s);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)], i < 7 ? "FRAME_DEFAULT" : i < 11 ? "FRAME_MISS" : "hidden") << i;
    struct Case {
        uint32_t course;
        int32_t n;
        double width;
    };
    // The width is 215 x n over the length of the challenge, cut to a whole number. For Master 215
    // x 1 / 80 is about 2.7 and gives 2, and 215 x 40 / 80 is 107.5 and gives 107. Passing n - 1
    // right answers means no misses, which keeps the challenge running.
    for (auto c : {Case{5, 1, 2}, Case{5, 40, 107}, Case{0, 10, 215}}) {
        QuizScene& q = quizAt(c.course, c.n, c.n - 1);
        EXPECT_EQ(rt::child<QuizChallengeMeter>(q, "challenging_meter").barWidth(), c.width) << c.course << " " << c.n;
    }
}

TEST_F(QuizSceneTest, AClearedCourseShowsOnlyItsClearMarkAlsoAfterAReset)
{
    (*states().qLvClearFlgs)[2] = 1;
    QuizScene& s = quizAt(2, 3, 1);
    EXPECT_EQ(marksOf(s), (Marks{false, false, false, true}));
    tap(part(s, "reset_btn"));
    frames(14);
    tap(part(*s.popupManager().getPopUp<QuizResetPop>(), "container._in.ok_btn"));
    QuizScene& after = waitForScene<QuizScene>(QuizScene::sceneClass());
    EXPECT_EQ(vec(states().qCounter)[2], 1);
    EXPECT_EQ(vec(states().qCorrectCounter)[2], 0);
    // This reset takes back the counts of one course but keeps its clear, unlike the reset of all
    // courses.
    EXPECT_EQ(vec(states().qLvClearFlgs)[2], 1);
    EXPECT_EQ(text(after, "qCounter_text"), "Question 1");
    EXPECT_EQ(marksOf(after), (Marks{false, false, false, true}));
}

TEST_F(QuizSceneTest, AQuestionLeftUnansweredIsAskedAgainAndAnAnsweredOneIsNot)
{
    QuizScene& s = quizAt(3, 7, 6);
    std::string type = text(s, "qType_text");
    // The count moves on with an answer and not with leaving, so the same number and kind must
    // come back.
    tap(part(s, "titleBack_btn"));
    waitForScene<TitleScene>(TitleScene::sceneClass());
    QuizScene& again = toQuiz();
    EXPECT_EQ(text(again, "qCounter_text"), "Question 7");
    EXPECT_EQ(text(again, "qType_text"), type);
    answer(again, true);
    // Leaving by the title button instead of the next button must make no difference, because the
    // answer is already counted.
    tap(part(again, "titleBack_btn"));
    waitForScene<TitleScene>(TitleScene::sceneClass());
    EXPECT_EQ(text(toQuiz(), "qCounter_text"), "Question 8");
}

TEST_F(QuizSceneTest, CountsAtTheEndsOfTheirRangeFromADamagedSaveWrapAndAFreshStartFollows)
{
    // The last question number there is: answered, it wraps, and the next screen starts the
    // course again at question 1 (a number of 0 or less).
    QuizScene& s = quizAt(2, INT32_MAX, INT32_MAX);
    EXPECT_EQ(marksOf(s), (Marks{false, false, true, false})) << "past the challenge";
    answer(s, true);
    // The step from INT32_MAX to INT32_MIN has to be made with defined arithmetic, since overflow
    // of a signed int is undefined in C++.
    EXPECT_EQ(vec(states().qCounter)[2], INT32_MIN);
    EXPECT_EQ(vec(states().qCorrectCounter)[2], INT32_MIN);
    EXPECT_EQ(text(next(), "qCounter_text"), "Question 1");

    // More right answers than questions: every life stays lit.
    QuizScene& odd = quizAt(4, 3, INT32_MAX);
    // Two answered less INT32_MAX right gives a negative number of misses, which must count as
    // none.
    EXPECT_EQ(marksOf(odd), (Marks{true, true, false, false}));
    EXPECT_EQ(lifeFrames(odd)[10], "FRAME_DEFAULT");
    // Here the misses are 2 + 2147483648, more than an int32 holds. Wrapped to 32 bits they would
    // turn negative and look like none, but the course must show as failed.
    QuizScene& negative = quizAt(4, 3, INT32_MIN);
    EXPECT_EQ(marksOf(negative), (Marks{false, false, true, false}));
}

TEST_F(QuizSceneTest, SceneButtonsWaitWhileAPopupIsOpen)
{
    QuizScene& s = quizAt(0, 1, 0);
    tap(part(s, "reset_btn"));
    frames(14);
    ASSERT_TRUE(s.popupManager().isActive_Group(0));
    tap(part(s, "titleBack_btn"));
    // Leaves time for a change of scene, which must not come.
    frames(30);
    EXPECT_EQ(main->sceneController->currentSceneObject(), &s);
}

TEST_F(QuizSceneTest, TheNextButtonTappedWhileTheClearNoticeFadesOutActs)
{
    QuizScene& s = quizAt(0, 10, 9);
    answer(s, true);
    auto* clear = s.popupManager().getPopUp<QuizClearPop>();
    // Waits for the state instead of a fixed time; the limit of 60 frames keeps a popup that never
    // opens from hanging the test.
    for (int i = 0; i < 60 && clear->stat != PopUp::STAT_OPENED; ++i)
        frames(1);
    ASSERT_EQ(clear->stat, PopUp::STAT_OPENED);
    // This local name hides the fixture's next(), so the button is pressed by hand below.
    rt::Point next = centre(part(s, "next_btn"));
    // Without this the later press would prove nothing, as the button might have been free all
    // along.
    ASSERT_TRUE(clear->contains(stage->objectUnderPoint(next.x, next.y))) << "the open notice covers it";
    tap(part(clear->container(), "close_btn"));
    ASSERT_EQ(clear->stat, PopUp::STAT_CLOSING);
    // Press and release are one frame apart so that both come while the notice is still closing.
    down(next);
    frames(1);
    up(next);
    frames(3);
    for (int i = 0; i < 60 && main->sceneController->currentSceneObject() == &s; ++i)
        frames(1);
    EXPECT_NE(main->sceneController->currentSceneObject(), &s) << "the next question's screen";
}

TEST_F(QuizSceneTest, TheShareTextNamesCourseQuestionAndKindAndCarriesTheBoardsPicture)
{
    QuizScene& s = quizAt(2, 12, 0);
    ASSERT_EQ(text(s, "qType_text"), "Sushi Math");
    tap(part(s, "share_btn"));
    ASSERT_EQ(shares.calls.size(), 1u);
    const auto& call = shares.calls[0];
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // kind follows the question number without a space.
    EXPECT_EQ(call.message.rfind("Nabelune Quiz Adept Course:Question 12Sushi Math\nNabelune\nApps→", 0), 0u)
        << call.message;
    // Seven characters are the line break and the six of the tag.
    EXPECT_EQ(call.message.substr(call.message.size() - 7), "\n#SUSHI");
    EXPECT_NE(call.message.find(call.link), std::string::npos);
    ASSERT_TRUE(call.picture);
    // The bounds are taken in the scene's coordinates, and the picture has their size cut to whole
    // pixels.
    rt::Rectangle board = part(s, "shitaji").getBounds(&s);
    EXPECT_EQ(call.picture->width(), static_cast<int>(board.width));
    EXPECT_EQ(call.picture->height(), static_cast<int>(board.height));
    EXPECT_EQ(s.captureBd, call.picture);
    EXPECT_TRUE(part(s, "share_btn").visible);
}

TEST_F(QuizSceneTest, CornerControlsFollowTheScreenEdges)
{
    // Both values are set only while the first scene is built. Its controls must keep the shifted
    // places after the values return to 0, or the differences below would all be zero.
    main->stdX = -40;
    main->stdY = -60;
    auto edged = std::make_unique<QuizScene>();
    main->stdX = 0;
    main->stdY = 0;
    auto plain = std::make_unique<QuizScene>();
    auto delta = [&](const char* name) {
        return rt::Point{part(*edged, name).x - part(*plain, name).x, part(*edged, name).y - part(*plain, name).y};
    };
    EXPECT_EQ(delta("titleBack_btn").x, -40);
    EXPECT_EQ(delta("titleBack_btn").y, -60);
    // The right edge moves the opposite way to the left one, so stdX -40 shifts this button by
    // +40.
    EXPECT_EQ(delta("setting_btn").x, 40);
    EXPECT_EQ(delta("setting_btn").y, -60);
    // The logo follows the top edge by half of stdY, and next_btn below moves down by the same
    // half.
    EXPECT_EQ(delta("title_logo").y, -30);
    EXPECT_EQ(delta("next_btn").y, 30);
}

} // namespace
