/*
 * Drives the four question panels by pointer input and checks what they show, what they store and
 * how they judge an answer. A test puts a panel on the stage, loads a numbered record with
 * _reload, reads the shuffled order back, then taps or drags and commits. After the answer, finish
 * calls displayResult and steps a frame, and the result marks are checked after that. The shuffle
 * is tested on its own first, since the orders that the panel tests expect rest on it.
 */
#include "QuizFixture.h"

#include "lane/pieces/DragContainer.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "shell/BitmapDataMaster.h"

namespace {

// The order depends on the record number times the key, and the panels use different keys.
// Silhouette and math use the answer, so 2 x 12 gives 12, 30, 4, 7. The connect and sort panels
// use the sum of their numbers, as in 8 + 15 + 2 = 25 with number 3 and 40 + 11 + 25 + 3 = 79 with
// number 4. A change to shuffle therefore reorders the choices on all four panels.
TEST(QuizShuffle, TheSeededShuffleGivesTheWorkedOrders)
{
    struct Case {
        int32_t no;
        std::vector<int32_t> list;
        // Wider than the other numbers, because the last case passes a key beyond the int32 range.
        int64_t key;
        std::vector<int32_t> want;
    };
    const Case cases[] = {
        {2, {5, 3, 9}, 5, {3, 9, 5}},
        {2, {12, 4, 30, 7}, 12, {12, 30, 4, 7}},
        {3, {8, 15, 2}, 25, {8, 2, 15}},
        {4, {40, 11, 25, 3}, 79, {11, 25, 3, 40}},
        {0, {1, 2, 3, 4}, 7, {1, 2, 3, 4}},               // seed 0: r is zero, every pick takes the first
        {2, {1, 2, 3}, 1, {1, 2, 3}},                     // small seeds keep the record order
        {599186, {1, 2, 3, 4}, 1, {3, 2, 1, 4}},          // xorshifted to -2^31: v just above 10
        {1, {1, 2, 3}, 253533340, {2, 1, 3}},             // xorshifted to 2^31 - 1: v is 10
        {1, {1, 2, 3, 4}, 253533340, {3, 2, 1, 4}},
        {2, {1, 2, 3, 4}, 2147483648LL + 299593, {3, 2, 1, 4}}, // the product wraps to 599186
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuizFormat::shuffle(c.no, c.list, c.key), c.want) << c.no << " x " << c.key;
}

// One panel of each format on top of the running game, driven by the real pointer path.
struct QuizFormatTest : QuizFixture {
    // The stage owns the new panel through the unique_ptr and the caller gets a reference. Each
    // panel lies at the same place above the earlier ones, so taps reach the newest.
    template <class Format>
    Format& panel()
    {
        auto& f = stage->addChild(std::make_unique<Format>());
        f.x = 16;
        f.y = 370;
        f._init();
        // Stepped once a frame while the question is open, as the quiz screen does.
        stage->addFrameHandler(
            [&f] {
                // Stepping stops with the answer. Showing the result is a separate step, which
                // finish takes.
                if (!f.isAnswered())
                    f.play_loop();
            },
            f);
        return f;
    }
    template <class Format>
    void finish(Format& f)
    {
        // Nothing else here calls displayResult once a question is answered. The frame stepped
        // afterwards lets the clips move on, which the check of the reveal needs.
        f.displayResult();
        frames(1);
    }
    // Takes a finished panel off the stage, so the next one is tapped alone.
    void discard(QuizFormat& f)
    {
        // The panel is taken down while it is still on the stage. After removeChild the caller
        // must not use its reference again, so the loops build a new panel on each pass.
        f._remove();
        stage->removeChild(f);
    }
};

TEST_F(QuizFormatTest, GuessTheSushiShowsTheNamesShuffledAndTakesTheFirstTap)
{
    auto& f = panel<QuizFormatSilhouette>();
    // Number 2 and answer 5 turn 5, 3, 9 into 3, 9, 5, so the right name is select2.
    f._reload(SilhouetteQuiz(2, 5, 3, 9));
    EXPECT_EQ(f.selectSushiNos(), (std::array<int32_t, 3>{3, 9, 5}));
    EXPECT_EQ(text(f, "select0._text"), main->pro->getSushinetaPrm(3)->name());
    EXPECT_EQ(text(f, "number_mc._text"), "5");
    EXPECT_FALSE(part(f, "number_mc").visible);
    EXPECT_TRUE(part(f, "hint_mc").visible);

    // A tap on the picture trades hint_mc for the number of the answer and leaves the question
    // open.
    tap(part(f, "sushi")); // the hint
    EXPECT_TRUE(f.isHintReleased());
    EXPECT_TRUE(part(f, "number_mc").visible);
    EXPECT_FALSE(part(f, "hint_mc").visible);
    EXPECT_FALSE(f.isAnswered());

    tap(part(f, "select0"));
    EXPECT_TRUE(f.isAnswered());
    // This is the right name, so a second tap that got through would change both answerNo and the
    // verdict.
    tap(part(f, "select2")); // the first tap is final
    EXPECT_EQ(f.answerNo(), 0);
    EXPECT_FALSE(f.isCorrect());
    finish(f);
    EXPECT_EQ(label(f, "select0"), "FRAME_SELECTED");
    EXPECT_EQ(label(f, "select1"), "FRAME_DEFAULT");
    EXPECT_EQ(label(f, "select2"), "FRAME_DEFAULT");
    EXPECT_TRUE(part(f, "result_mark0").visible);
    EXPECT_EQ(label(f, "result_mark0"), "FRAME_INCORRECT");
    EXPECT_FALSE(part(f, "result_mark1").visible);
    EXPECT_FALSE(part(f, "result_mark2").visible);
    EXPECT_GT(rt::child<rt::MovieClip>(f, "sushi").currentFrame(), 1); // the reveal plays

    // The first panel is locked by its answer, so the right choice is tried on a second one laid
    // over it.
    auto& right = panel<QuizFormatSilhouette>();
    right._reload(SilhouetteQuiz(2, 5, 3, 9));
    tap(part(right, "select2"));
    EXPECT_TRUE(right.isCorrect());
    finish(right);
    EXPECT_EQ(label(right, "result_mark2"), "FRAME_CORRECT");
}

TEST_F(QuizFormatTest, GuessTheSushiIsRightOnlyForTheNameOfTheAnswerWhereverItLies)
{
    struct Case {
        int32_t no, answer, otori1, otori2;
        std::array<int32_t, 3> shown;
        int32_t answerAt;
    };
    // The records put the answer once at each place: with 2 x 6 the list 6, 9, 13 becomes 13, 6, 9
    // and the answer lies in the middle. Three taps on each give nine runs.
    const Case cases[] = {
        {2, 2, 5, 9, {2, 5, 9}, 0},
        {2, 6, 9, 13, {13, 6, 9}, 1},
        {2, 5, 3, 9, {3, 9, 5}, 2},
    };
    for (const Case& c : cases)
        for (int32_t tapped = 0; tapped < 3; ++tapped) {
            SCOPED_TRACE("answer " + std::to_string(c.answer) + ", name " + std::to_string(tapped) + " tapped");
            auto& f = panel<QuizFormatSilhouette>();
            f._reload(SilhouetteQuiz(c.no, c.answer, c.otori1, c.otori2));
            // Ends the test on an unexpected order, since answerAt would then point at the wrong
            // name.
            ASSERT_EQ(f.selectSushiNos(), c.shown);
            tap(part(f, "select" + std::to_string(tapped)));
            ASSERT_TRUE(f.isAnswered());
            EXPECT_EQ(f.isCorrect(), tapped == c.answerAt);
            finish(f);
            EXPECT_EQ(label(f, "result_mark" + std::to_string(tapped)),
                      tapped == c.answerAt ? "FRAME_CORRECT" : "FRAME_INCORRECT");
            discard(f);
        }
}

TEST_F(QuizFormatTest, APanelIgnoresARecordOfAnotherKind)
{
    auto& f = panel<QuizFormatSilhouette>();
    // A record of the wrong kind must leave the panel untouched, with its numbers still zero and
    // no answer taken.
    f._reload(MathQuiz(2, 12, 4, 30, 7));
    EXPECT_FALSE(f.isAnswered());
    EXPECT_EQ(f.selectSushiNos(), (std::array<int32_t, 3>{0, 0, 0}));
    auto& m = panel<QuizFormatMath>();
    m._reload(SortQuiz(2, 1, 2, 3, 4));
    EXPECT_EQ(m.selectSushiNos(), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(QuizFormatTest, SushiMathPicksCanChangeUntilOk)
{
    auto& f = panel<QuizFormatMath>();
    f._reload(MathQuiz(2, 12, 4, 30, 7));
    EXPECT_EQ(f.selectSushiNos(), (std::array<int32_t, 4>{12, 30, 4, 7}));
    // Takes the bitmap data of the first child in the named container. The cast to a reference
    // throws std::bad_cast if that child is not a Bitmap.
    auto picture = [&](const std::string& path) {
        return dynamic_cast<rt::Bitmap&>(*rt::child<rt::DisplayObjectContainer>(f, path).getChildAt(0)).bitmapData;
    };
    // Both parts of the sum show the sushi one below the answer, so 12 is asked as 11 and 11.
    EXPECT_EQ(picture("sushi_parent0"), main->bitmapDataMaster->getSushiBd(11));
    EXPECT_EQ(picture("sushi_parent1"), main->bitmapDataMaster->getSushiBd(11));
    EXPECT_EQ(picture("select2._in"), main->bitmapDataMaster->getSushiBd(4));
    EXPECT_EQ(text(f, "select3._text"), "D");
    EXPECT_FALSE(part(f, "ok_btn").visible);
    EXPECT_TRUE(part(f, "hatena_icon").visible);

    tap(part(f, "select1"));
    tap(part(f, "select3"));
    EXPECT_FALSE(f.isAnswered());
    EXPECT_TRUE(part(f, "ok_btn").visible);
    EXPECT_FALSE(part(f, "hatena_icon").visible);
    // The later pick replaces the earlier one. Choice 3 holds the last of 12, 30, 4, 7, so sushi 7
    // is shown.
    EXPECT_EQ(picture("sushi"), main->bitmapDataMaster->getSushiBd(7));
    EXPECT_EQ(label(f, "select1"), "FRAME_DEFAULT");
    EXPECT_EQ(label(f, "select3"), "FRAME_SELECTED");
    tap(part(f, "ok_btn"));
    EXPECT_TRUE(f.isAnswered());
    // Choice 0 holds the answer 12, so a late pick that got through would turn the verdict to
    // correct.
    tap(part(f, "select0")); // after ok nothing changes
    EXPECT_EQ(f.answerNo(), 3);
    EXPECT_FALSE(f.isCorrect());
    finish(f);
    EXPECT_FALSE(part(f, "ok_btn").visible);
    EXPECT_EQ(label(f, "result_mark"), "FRAME_INCORRECT");

    auto& low = panel<QuizFormatMath>();
    // The answer 2 is made of two sushi 1. The seed 2 x 2 = 4 keeps the record order here, which
    // puts the answer at choice 0.
    low._reload(MathQuiz(2, 2, 5, 6, 7));
    EXPECT_EQ(dynamic_cast<rt::Bitmap&>(*rt::child<rt::DisplayObjectContainer>(low, "sushi_parent0").getChildAt(0))
                  .bitmapData,
              main->bitmapDataMaster->getSushiBd(1));
    tap(part(low, "select0"));
    tap(part(low, "ok_btn"));
    EXPECT_TRUE(low.isCorrect());
}

TEST_F(QuizFormatTest, SushiMathIsRightOnlyForTheChoiceHoldingTheAnswerWhereverItLies)
{
    struct Case {
        int32_t no, answer, otori1, otori2, otori3;
        std::array<int32_t, 4> shown;
        int32_t answerAt; // 0 is "A"
    };
    // Four records place the answer once at each choice. With 2 x 10 the list 10, 13, 17, 21
    // becomes 21, 10, 17, 13, so only choice 1 is right.
    const Case cases[] = {
        {2, 12, 4, 30, 7, {12, 30, 4, 7}, 0},
        {2, 10, 13, 17, 21, {21, 10, 17, 13}, 1},
        {2, 6, 9, 13, 17, {13, 17, 6, 9}, 2},
        {2, 3, 6, 10, 14, {6, 10, 14, 3}, 3},
    };
    for (const Case& c : cases)
        for (int32_t tapped = 0; tapped < 4; ++tapped) {
            SCOPED_TRACE("answer " + std::to_string(c.answer) + ", choice " + std::to_string(tapped) + " committed");
            auto& f = panel<QuizFormatMath>();
            f._reload(MathQuiz(c.no, c.answer, c.otori1, c.otori2, c.otori3));
            ASSERT_EQ(f.selectSushiNos(), c.shown);
            tap(part(f, "select" + std::to_string(tapped)));
            // Unlike on the silhouette panel, the tap on a choice leaves the question open until
            // this one.
            tap(part(f, "ok_btn"));
            ASSERT_TRUE(f.isAnswered());
            EXPECT_EQ(f.isCorrect(), tapped == c.answerAt);
            finish(f);
            EXPECT_EQ(label(f, "result_mark"), tapped == c.answerAt ? "FRAME_CORRECT" : "FRAME_INCORRECT");
            discard(f);
        }
}

// Gives each test a connect panel with ingredients 8, 15, 2 on the left and sushi 8, 2, 15 on the
// right. The list from lines() is indexed by ingredient; an entry is the place of the joined
// sushi, or -1 without a line.
struct ConnectTest : QuizFormatTest {
    QuizFormatShiire* f = nullptr;
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called by hand before a panel is
        // added.
        QuizFormatTest::SetUp();
        f = &panel<QuizFormatShiire>();
        f->_reload(ShiireQuiz(3, 8, 15, 2));
        frames(1);
    }
    rt::Point L(int i) { return centre(part(*f, "terminal_L" + std::to_string(i))); }
    rt::Point R(int i) { return centre(part(*f, "terminal_R" + std::to_string(i))); }
    void line(rt::Point a, rt::Point b) { drag(a, b); }
    // Both conditions count: the label is the look of the button, mouseEnabled decides whether it
    // takes a tap.
    bool okOn() { return label(*f, "ok_btn") == "FRAME_ON" && part(*f, "ok_btn").mouseEnabled; }
    std::array<int32_t, 3> lines() { return f->selectNos(); }
};

TEST_F(ConnectTest, ThreeRightLinesJoinEachIngredientToItsSushi)
{
    EXPECT_EQ(f->shiireNos(), (std::array<int32_t, 3>{8, 15, 2}));
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 3>{8, 2, 15}));
    EXPECT_FALSE(okOn());
    line(L(0), R(0));
    line(R(2), L(1)); // either way
    // Entry 1 is 2 because ingredient 15 is joined to the sushi at place 2, though that drag began
    // at the sushi. Entry 2 has no line yet, so ok stays off.
    EXPECT_EQ(lines(), (std::array<int32_t, 3>{0, 2, -1}));
    EXPECT_FALSE(okOn());
    line(L(2), R(1));
    EXPECT_TRUE(okOn());
    EXPECT_FALSE(f->shape().graphics.empty());
    tap(part(*f, "ok_btn"));
    EXPECT_TRUE(f->isAnswered());
    EXPECT_TRUE(f->isCorrect());
    finish(*f);
    EXPECT_FALSE(part(*f, "ok_btn").visible);
    EXPECT_EQ(label(*f, "result_mark"), "FRAME_CORRECT");
    EXPECT_FALSE(f->shape().graphics.empty()); // the last lines stay
    // Later children are drawn over earlier ones, so as the last child the mark is not crossed by
    // the lines.
    EXPECT_EQ(f->getChildAt(f->numChildren() - 1), &part(*f, "result_mark"));
}

TEST_F(ConnectTest, ANewLineIntoATakenSushiTakesItOver)
{
    line(L(0), R(0));
    line(L(1), R(1));
    line(L(2), R(2));
    ASSERT_TRUE(okOn());
    // Lines are one to one. Ingredient 0 gives up sushi 0, and ingredient 1 loses sushi 1 to it,
    // so 0, 1, 2 becomes 1, -1, 2.
    line(L(0), R(1));
    EXPECT_EQ(lines(), (std::array<int32_t, 3>{1, -1, 2}));
    EXPECT_FALSE(okOn());
    // Two lines are not enough to commit, so this tap must do nothing.
    tap(part(*f, "ok_btn"));
    EXPECT_FALSE(f->isAnswered());
}

TEST_F(ConnectTest, ADragEndingNowhereRemovesASushisLineButKeepsAnIngredientsLine)
{
    line(L(0), R(0));
    line(L(1), R(1));
    line(L(2), R(2));
    rt::Point away{320, 1080};
    line(L(1), away);
    EXPECT_EQ(lines(), (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_TRUE(okOn()); // off while held, on again at the release
    // The same drag begun at the sushi end does clear the line: entry 1 goes from 1 to -1 and ok
    // goes off.
    line(R(1), away);
    EXPECT_EQ(lines(), (std::array<int32_t, 3>{0, -1, 2}));
    EXPECT_FALSE(okOn());
}

TEST_F(ConnectTest, RollingOffTheTargetBeforeTheReleaseMakesNoLine)
{
    rt::Point from = L(0);
    // The gesture is spelled out because the pointer has to rest on a sushi and leave it again
    // before the release. A target noted on the way must be forgotten by then.
    down(from);
    frames(2);
    move(R(1));
    frames(3);
    EXPECT_EQ(f->selectType(), QuizFormatShiire::SELECT_TYPE_SHIIRE_TO_SUSHI);
    move({R(1).x + 120, R(1).y + 200});
    frames(3);
    up({R(1).x + 120, R(1).y + 200});
    frames(3);
    EXPECT_EQ(lines(), (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(f->selectType(), QuizFormatShiire::SELECT_TYPE_NONE);
}

TEST_F(ConnectTest, AReleaseOutsideThePanelEndsTheDrag)
{
    down(L(2));
    frames(2);
    // This is far above the panel's origin at y 370. The drag must go on there, and the release
    // must still be noticed, or selectType would stay set with no button held.
    move({600, 40});
    frames(2);
    EXPECT_EQ(f->selectType(), QuizFormatShiire::SELECT_TYPE_SHIIRE_TO_SUSHI);
    up({600, 40});
    frames(3);
    EXPECT_EQ(f->selectType(), QuizFormatShiire::SELECT_TYPE_NONE);
}

// Starts each test from the row 11, 25, 3, 40. A slot is a place in the row and not a certain
// sushi, so after a move the same index means whichever sushi lies there now.
struct SortTest : QuizFormatTest {
    QuizFormatSort* f = nullptr;
    void SetUp() override
    {
        QuizFormatTest::SetUp();
        f = &panel<QuizFormatSort>();
        f->_reload(SortQuiz(4, 40, 11, 25, 3));
        frames(1);
    }
    rt::Point slot(int i) { return centre(part(*f, "sushi" + std::to_string(i))); }
    bool okOn() { return label(*f, "ok_btn") == "FRAME_ON" && part(*f, "ok_btn").mouseEnabled; }
};

TEST_F(SortTest, TheShuffledOrderCanBeCommittedAtOnce)
{
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 4>{11, 25, 3, 40}));
    EXPECT_TRUE(okOn());
    // The numbers would give the order away, so they stay hidden until the result.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(part(*f, "number_mc" + std::to_string(i)).visible);
    tap(part(*f, "ok_btn"));
    EXPECT_TRUE(f->isAnswered());
    EXPECT_FALSE(f->isCorrect());
    finish(*f);
    // The number is that of the sushi lying in the slot, not of the place.
    EXPECT_EQ(text(*f, "number_mc2._text"), "3");
    EXPECT_TRUE(part(*f, "number_mc2").visible);
    EXPECT_EQ(label(*f, "result_mark"), "FRAME_INCORRECT");
}

TEST_F(SortTest, DraggingTheLowestToTheLeftSortsTheRow)
{
    down(slot(2));
    frames(2);
    EXPECT_FALSE(okOn()); // never committed while a sushi is held
    EXPECT_TRUE(f->dragContainer().isActive());
    EXPECT_FALSE(part(*f, "sushi2").visible);
    move({slot(2).x - 10, slot(2).y});
    frames(2);
    move(slot(0));
    frames(2);
    // The row is reordered during the drag, before any release: 3 goes to the front while 11 and
    // 25 move one place right. The hidden slot moves along with the held sushi, from 2 to 0.
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 4>{3, 11, 25, 40}));
    EXPECT_FALSE(part(*f, "sushi0").visible);
    EXPECT_FALSE(okOn());
    up(slot(0));
    frames(3);
    EXPECT_FALSE(f->dragContainer().isActive());
    EXPECT_TRUE(part(*f, "sushi0").visible);
    EXPECT_TRUE(okOn());
    tap(part(*f, "ok_btn"));
    EXPECT_TRUE(f->isCorrect());
    finish(*f);
    EXPECT_EQ(label(*f, "result_mark"), "FRAME_CORRECT");
    EXPECT_EQ(text(*f, "number_mc0._text"), "3");
}

TEST_F(SortTest, PressAndReleaseInPlaceChangesNothing)
{
    tapAt(slot(1));
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 4>{11, 25, 3, 40}));
    EXPECT_TRUE(okOn());
}

TEST_F(SortTest, FarLeftOfTheRowTheHeldSushiStaysWhereItLastWas)
{
    down(slot(1));
    frames(2);
    move({slot(1).x - 5, slot(1).y});
    frames(2);
    // x 4 lies left of the panel's origin at x 16, so no other slot is taken and the sushi keeps
    // slot 1.
    move({4, slot(1).y});
    frames(3);
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 4>{11, 25, 3, 40}));
    up({4, slot(1).y});
    frames(3);
}

TEST_F(SortTest, MovingTheFirstToTheLastShiftsTheOthersLeft)
{
    // The sushi is taken out and put in at the end. A swap of the two would give 40, 25, 3, 11
    // instead.
    drag(slot(0), slot(3));
    EXPECT_EQ(f->sushiNos(), (std::array<int32_t, 4>{25, 3, 40, 11}));
}

TEST_F(QuizFormatTest, SushiSortIsRightOnlyWhenEveryNeighbouringPairAscends)
{
    struct Case {
        const char* order;
        std::array<int32_t, 4> sushi;
        bool right;
    };
    // Each wrong row breaks exactly one of the three pairs, so a judge that skipped a pair would
    // pass one of them. The rows hold the same numbers, so their sum stays 79 and one seed serves
    // them all.
    const Case cases[] = {
        {"the first pair descends", {11, 3, 25, 40}, false},
        {"a middle pair descends", {3, 25, 11, 40}, false},
        {"the last pair descends", {3, 11, 40, 25}, false},
        {"ascending", {3, 11, 25, 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        auto& f = panel<QuizFormatSort>();
        // Record number 2 and these four numbers give the seed 158, which keeps the record order.
        f._reload(SortQuiz(2, c.sushi[0], c.sushi[1], c.sushi[2], c.sushi[3]));
        frames(1);
        ASSERT_EQ(f.sushiNos(), c.sushi);
        tap(part(f, "ok_btn")); // committed as shown
        ASSERT_TRUE(f.isAnswered());
        EXPECT_EQ(f.isCorrect(), c.right);
        finish(f);
        EXPECT_EQ(label(f, "result_mark"), c.right ? "FRAME_CORRECT" : "FRAME_INCORRECT");
        discard(f);
    }
}

} // namespace
