/*
 * Checks the rules of the courses and the generator that turns a counter into a question record.
 * The generator is called directly with a seed number g and a range, and also through getQuizType
 * and getQuiz, which derive these from question number and course. Results are compared as plain
 * lists of numbers. Fixed examples pin the exact draws, and wide loops check that numbers are
 * distinct, in range and periodic. No scene is built, as the functions used are static.
 */
#include "quiz/Quiz.h"
#include "quiz/QuizScene.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Flattens a record so that different kinds can be compared alike. Silhouette and math put the
// answer first, which the range test relies on; an unknown kind gives an empty list.
std::vector<int32_t> valuesOf(const Quiz& q)
{
    if (auto* s = dynamic_cast<const SilhouetteQuiz*>(&q))
        return {s->sushiNo(), s->otoriSushiNo1(), s->otoriSushiNo2()};
    if (auto* m = dynamic_cast<const MathQuiz*>(&q))
        return {m->answerSushiNo(), m->otoriSushiNo1(), m->otoriSushiNo2(), m->otoriSushiNo3()};
    if (auto* c = dynamic_cast<const ShiireQuiz*>(&q))
        return {c->sushiNo1(), c->sushiNo2(), c->sushiNo3()};
    if (auto* o = dynamic_cast<const SortQuiz*>(&q))
        return {o->sushiNo1(), o->sushiNo2(), o->sushiNo3(), o->sushiNo4()};
    return {};
}

// Skips the choice of kind that getQuiz makes. A type outside the three named cases ends up as
// sort.
std::unique_ptr<Quiz> generate(int32_t type, uint32_t g, int32_t lo, int32_t hi)
{
    switch (type) {
    case QuizScene::Q_TYPE_SILHOUETTE:
        return QuizScene::getSilhouetteQuiz(g, lo, hi);
    case QuizScene::Q_TYPE_MATH:
        return QuizScene::getMathQuiz(g, lo, hi);
    case QuizScene::Q_TYPE_SHIIRE:
        return QuizScene::getShiireQuiz(g, lo, hi);
    default:
        return QuizScene::getSortQuiz(g, lo, hi);
    }
}

TEST(QuizCourses, TablesGiveNamesRangesLivesAndUnlocks)
{
    struct Row {
        const char* name;
        int32_t lo, hi, challenge, line, lives;
    };
    // Lives are the misses that the clear line allows, plus one. Helper needs 90 percent of 20, so
    // 2 misses are allowed and the third life is the last; Expert needs 80 percent of 50, so 10
    // are allowed and it has 11 lives.
    const Row rows[] = {{"Novice", 1, 20, 10, 100, 1},  {"Helper", 1, 50, 20, 90, 3}, {"Adept", 1, 96, 30, 80, 7},
                        {"Artiste", 1, 200, 40, 80, 9}, {"Expert", 1, 252, 50, 80, 11}, {"Master", 1, 252, 80, 100, 1}};
    for (uint32_t i = 0; i < QuizScene::Q_LV_NUM; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(QuizScene::QLV_NAME[i], r.name);
        EXPECT_EQ(QuizScene::SUSHI_RANGE_AT_QLV[i][QuizScene::SUSHI_RANGE_INDEX_MIN], r.lo);
        EXPECT_EQ(QuizScene::SUSHI_RANGE_AT_QLV[i][QuizScene::SUSHI_RANGE_INDEX_MAX], r.hi);
        EXPECT_EQ(QuizScene::challengeQCount(i), r.challenge) << r.name;
        EXPECT_EQ(QuizScene::clearLine(i), r.line) << r.name;
        EXPECT_EQ(QuizScene::lifeNum(i), r.lives) << r.name;
        // A course opens when the newest sushi reaches the top of its range: Helper is closed at
        // 49 and open at 50.
        EXPECT_FALSE(QuizScene::isUnlocked(i, r.hi - 1)) << r.name;
        EXPECT_TRUE(QuizScene::isUnlocked(i, r.hi)) << r.name;
    }
    EXPECT_FALSE(QuizScene::isAnyUnlocked(19));
    EXPECT_TRUE(QuizScene::isAnyUnlocked(20));
}

TEST(QuizGenerator, WorkedExamplesGiveTheirRecords)
{
    struct Case {
        int32_t type;
        uint32_t g;
        int32_t lo, hi;
        std::vector<int32_t> want;
    };
    // A draw of zero gives the lowest number allowed. That is 1 for a silhouette answer but 2 for
    // a math answer, which has to stay above the low end.
    const Case cases[] = {
        {QuizScene::Q_TYPE_SILHOUETTE, 1, 1, 20, {1, 16, 14}},      // Novice question 1
        {QuizScene::Q_TYPE_MATH, 3, 1, 20, {15, 7, 18, 10}},        // Novice question 3, one redraw
        {QuizScene::Q_TYPE_SILHOUETTE, 2676, 1, 20, {1, 8, 10}},    // a = 0 for every value
        {QuizScene::Q_TYPE_MATH, 2356, 1, 20, {2, 14, 9, 6}},       // the answer's a = 0 only
        {QuizScene::Q_TYPE_SORT, 1500, 1, 252, {72, 104, 152, 249}}, // rounded seeds, not exact ones
    };
    for (const Case& c : cases) {
        auto q = generate(c.type, c.g, c.lo, c.hi);
        // The number is one above g and is more than a label, since the panels multiply it into
        // their shuffle seed.
        EXPECT_EQ(q->no(), static_cast<int32_t>(c.g) + 1);
        EXPECT_EQ(valuesOf(*q), c.want) << "type " << c.type << " g " << c.g;
    }
}

TEST(QuizGenerator, KindsFollowTheCounterAndTheCourse)
{
    // g is the question number plus the course index: Novice 3 gives 3 + 0 and Adept 1 gives 1 +
    // 2.
    struct Case {
        int32_t n;
        uint32_t course;
        int32_t type;
    };
    // Novice 3 and Adept 1 share g = 3 and its kind seed, but not the kinds list.
    for (auto c : {Case{1, 0, QuizScene::Q_TYPE_SILHOUETTE}, Case{3, 0, QuizScene::Q_TYPE_MATH},
                   Case{1, 2, QuizScene::Q_TYPE_SORT}})
        EXPECT_EQ(QuizScene::getQuizType(c.n, c.course), c.type) << c.n << " " << c.course;

    // Within 400 questions a course must bring up all of its kinds and no other: two for Novice,
    // three for Helper, four for Adept.
    std::set<int32_t> novice, helper, adept;
    for (int32_t n = 1; n <= 400; ++n) {
        novice.insert(QuizScene::getQuizType(n, 0));
        helper.insert(QuizScene::getQuizType(n, 1));
        adept.insert(QuizScene::getQuizType(n, 2));
    }
    EXPECT_EQ(novice, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(helper, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(adept, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST(QuizGenerator, TheMasterCourseAsksTheExpertCoursesNextQuestion)
{
    // Both courses draw from 1 to 252, and g agrees because n + 5 equals (n + 1) + 4. Master
    // question 1 is thus Expert question 2.
    for (int32_t n : {1, 2, 17, 80, 5000}) {
        auto master = QuizScene::getQuiz(n, 5);
        auto expert = QuizScene::getQuiz(n + 1, 4);
        EXPECT_EQ(typeid(*master), typeid(*expert)) << n;
        EXPECT_EQ(master->no(), expert->no()) << n;
        EXPECT_EQ(valuesOf(*master), valuesOf(*expert)) << n;
    }
    // The question of the Novice worked example, through the scene's own path.
    auto q = QuizScene::getQuiz(1, 0);
    EXPECT_EQ(valuesOf(*q), (std::vector<int32_t>{1, 16, 14}));
}

TEST(QuizGenerator, DrawnNumbersRepeatWithTheirPeriod)
{
    struct Case {
        int32_t type;
        uint32_t period;
    };
    // After one period of g the numbers come round again, but the record number has grown. A
    // repeated record can therefore still be shuffled into another order.
    for (auto c : {Case{QuizScene::Q_TYPE_SILHOUETTE, 8031}, Case{QuizScene::Q_TYPE_SHIIRE, 7071},
                   Case{QuizScene::Q_TYPE_SORT, 9332}, Case{QuizScene::Q_TYPE_MATH, 21995524}})
        for (uint32_t g : {1u, 2u, 777u}) {
            auto a = generate(c.type, g, 1, 252);
            auto b = generate(c.type, g + c.period, 1, 252);
            EXPECT_EQ(valuesOf(*a), valuesOf(*b)) << c.type << " " << g;
            EXPECT_NE(a->no(), b->no());
        }
}

TEST(QuizGenerator, EveryRecordIsDistinctAndInsideItsRange)
{
    for (uint32_t course = 0; course < QuizScene::Q_LV_NUM; ++course) {
        int32_t lo = QuizScene::SUSHI_RANGE_AT_QLV[course][0];
        int32_t hi = QuizScene::SUSHI_RANGE_AT_QLV[course][1];
        // 9400 exceeds the periods 8031, 7071 and 9332 tested above, so three kinds go through a
        // whole round. Math, with 21995524, is only sampled.
        for (int32_t type = 0; type < 4; ++type)
            for (uint32_t g = 1; g <= 9400; ++g) {
                auto q = generate(type, g, lo, hi);
                auto v = valuesOf(*q);
                std::set<int32_t> distinct(v.begin(), v.end());
                ASSERT_EQ(distinct.size(), v.size()) << type << " g " << g << " course " << course;
                // The set is sorted, so its ends are the lowest and the highest number.
                ASSERT_GE(*distinct.begin(), lo);
                ASSERT_LE(*distinct.rbegin(), hi);
                if (type == QuizScene::Q_TYPE_MATH) {
                    // The math panel shows the sushi one below the answer. With lo at 1, an answer
                    // of 1 would need a sushi 0.
                    ASSERT_GT(v[0], lo) << g;
                }
            }
    }
}

} // namespace
