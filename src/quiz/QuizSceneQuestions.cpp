// The course tables and the question generator of QuizScene. Every question must come out the
// same on every device, so the order of the double operations and the points where a value
// becomes a 32-bit integer are part of the rule; -ffp-contract=off keeps the compiler from fusing
// them.
#include "quiz/Quiz.h"
#include "quiz/QuizScene.h"

#include "shell/IntConv.h"
#include "shell/MyFuncs.h"
#include "state/States.h"

#include <cmath>
#include <vector>

const std::array<std::string, QuizScene::Q_LV_NUM> QuizScene::QLV_NAME{"Novice", "Helper", "Adept",
                                                                       "Artiste", "Expert", "Master"};
const std::array<std::string, 4> QuizScene::Q_TYPE_NAME_ARRAY{"Guess the Sushi", "Sushi Math", "Connect the Sushi",
                                                              "Sushi Sort"};

namespace {

// The kinds a course can ask. getQuizType takes a drawn position modulo the row's length, so
// changing the order or length of a row changes the kind of existing questions. Course 0 has no
// shiire or sort, and course 1 has no sort.
const std::array<std::vector<std::int32_t>, QuizScene::Q_LV_NUM> Q_TYPE_AT_QLV{{
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH},
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH, QuizScene::Q_TYPE_SHIIRE},
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH, QuizScene::Q_TYPE_SHIIRE, QuizScene::Q_TYPE_SORT},
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH, QuizScene::Q_TYPE_SHIIRE, QuizScene::Q_TYPE_SORT},
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH, QuizScene::Q_TYPE_SHIIRE, QuizScene::Q_TYPE_SORT},
    {QuizScene::Q_TYPE_SILHOUETTE, QuizScene::Q_TYPE_MATH, QuizScene::Q_TYPE_SHIIRE, QuizScene::Q_TYPE_SORT},
}};
constexpr std::array<std::int32_t, QuizScene::Q_LV_NUM> Q_LV_CHALLENGE_QCOUNT{10, 20, 30, 40, 50, 80};
// Percentage of right answers needed at the end of the challenge; lifeNum derives the lives from
// it and the question count above.
constexpr std::array<std::int32_t, QuizScene::Q_LV_NUM> Q_LV_CLEAR_LINE{100, 90, 80, 80, 80, 100};

// A course index as the tables take it: a stored index outside the tables reads as the first
// course (the game state already replaces one at load).
std::size_t lv(std::uint32_t qLv) { return qLv < QuizScene::Q_LV_NUM ? qLv : 0; }

// The constants that set the draws of one question kind apart. seedseeds serves twice: g picks one
// entry as the key, and the value at position i uses entry i as a factor, so it needs at least as
// many entries as values drawn.
struct Generator {
    std::vector<double> seedseeds;
    double firstModulus;
    double modulus;
    // Sushi Math: the first value skips the range's lowest number and a redraw multiplies by t.
    bool math;
};

const Generator SILHOUETTE{{1397, 26124, 3229}, 2677, 2677, false};
const Generator MATH{{985, 2334, 9368, 6847}, 2357, 2333, true};
const Generator SHIIRE{{4895, 1863, 2452}, 2357, 2357, false};
const Generator SORT{{65968, 24548, 35679, 43457}, 2333, 2333, false};

std::uint32_t draw(std::int32_t seed, double range)
{
    return MyFuncs::getSeedRandomUint(seed, toUint32(range));
}

// Draws m different numbers for generator counter g. Each gets a seed from g, the key and its
// position, and is redrawn while it equals an earlier one. The range must hold at least m numbers
// or the redraws could not end; the narrowest course has 20, and m is at most 4.
std::vector<std::int32_t> values(const Generator& gen, std::size_t m, std::uint32_t g, std::int32_t lowest,
                                 std::int32_t highest)
{
    const double R = static_cast<double>(highest) - lowest + 1;
    const double next = static_cast<double>(g) + 1;
    const double key = gen.seedseeds[g % gen.seedseeds.size()];
    std::vector<std::int32_t> v;
    for (std::size_t i = 0; i < m; ++i) {
        // For the silhouette kind with g = 7, the key is entry 7 % 3 = 1, so a = 8 * 26124 =
        // 208992. Its half square times 1397 is far beyond 32 bits before toInt32 makes the seed.
        double a = std::fmod(next, i == 0 ? gen.firstModulus : gen.modulus) * key;
        double square = a * a;
        double half = square / 2;
        std::int32_t seed = toInt32(half * gen.seedseeds[i]);
        // With a range of 1 to 20, the first math value is drawn with 19 and shifted by 2 instead
        // of drawn with 20 and shifted by 1.
        std::int32_t value = gen.math && i == 0 ? toInt32(draw(seed, R - 1) + static_cast<double>(lowest) + 1)
                                                : toInt32(draw(seed, R) + static_cast<double>(lowest));
        std::int64_t t = 1;
        // j moves on only past a value that differs. After a redraw it returns to 0, because the
        // new value may equal one already passed.
        for (std::size_t j = 0; j < i;) {
            if (v[j] != value) {
                ++j;
                continue;
            }
            // t is 2 at the first redraw and keeps growing, so the same value meeting the same
            // position again still gets a new seed. For value 5 at j = 0 and i = 1, base is 5 * 1
            // * 2 = 10 and the seed is 12, or 20 for math.
            ++t;
            std::int64_t base = static_cast<std::int64_t>(value) * static_cast<std::int64_t>(j + 1) *
                                static_cast<std::int64_t>(i + 1);
            std::int32_t s = toInt32(static_cast<double>(gen.math ? base * t : base + t));
            value = toInt32(draw(s, R) + static_cast<double>(lowest));
            j = 0;
        }
        v.push_back(value);
    }
    return v;
}

std::int32_t recordNo(std::uint32_t g) { return toInt32(static_cast<double>(g) + 1); }

} // namespace

// Course 2 ends at 96, so 95 leaves it locked and 96 opens it; courses 4 and 5 both end at 252 and
// open together. An index outside the table is locked here, not read as course 0.
bool QuizScene::isUnlocked(std::uint32_t qLv, std::int32_t newestSushiNo)
{
    return qLv < Q_LV_NUM && SUSHI_RANGE_AT_QLV[qLv][SUSHI_RANGE_INDEX_MAX] <= newestSushiNo;
}

std::string QuizScene::highestClearedName(const States& s)
{
    // The test comes before the decrement, so the unsigned index runs from 5 down to 0 without
    // wrapping.
    for (std::uint32_t i = Q_LV_NUM; i-- > 0;)
        if (i < s.qLvClearFlgs->size() && (*s.qLvClearFlgs)[i] > 0)
            return QLV_NAME[i];
    return "";
}

bool QuizScene::hasUnshownUnlock(const States& s)
{
    for (std::uint32_t i = 0; i < Q_LV_NUM; ++i)
        if (isUnlocked(i, s.newestSushiNo()) && i < s.qLvReleaseDisplayedFlgs->size() &&
            (*s.qLvReleaseDisplayedFlgs)[i] <= 0)
            return true;
    return false;
}

std::int32_t QuizScene::challengeQCount(std::uint32_t qLv) { return Q_LV_CHALLENGE_QCOUNT[lv(qLv)]; }
std::int32_t QuizScene::clearLine(std::uint32_t qLv) { return Q_LV_CLEAR_LINE[lv(qLv)]; }

std::int32_t QuizScene::lifeNum(std::uint32_t qLv)
{
    double line = Q_LV_CLEAR_LINE[lv(qLv)];
    // The misses the clear line allows, plus one, so the last life goes with the miss that puts
    // the line out of reach. Course 1 gives (100 - 90) / 100 * 20 + 1 = 3, and a line of 100 gives
    // 1. The highest result is 11, within the twelve icons of QuizLifeDisplay.
    return toInt32((100 - line) / 100 * Q_LV_CHALLENGE_QCOUNT[lv(qLv)] + 1);
}

std::int32_t QuizScene::getQuizType(std::int32_t qCounter, std::uint32_t qLv)
{
    // Question 4 of course 1 and question 3 of course 2 share g = 5 and so the same draw, though
    // their rows can turn it into different kinds.
    std::uint32_t g = toUint32(static_cast<double>(qCounter) + qLv);
    double x = static_cast<double>(g) + 1;
    double square = x * x;
    double half = square / 2;
    std::int32_t seed = toInt32(half * 7861);
    double r = MyFuncs::getSeedRandom(seed);
    const std::vector<std::int32_t>& kinds = Q_TYPE_AT_QLV[lv(qLv)];
    // A draw of 0.57 gives position 5, which is math in course 0 (5 % 2 = 1) and shiire in course
    // 1 (5 % 3 = 2).
    std::uint32_t position = toUint32(std::floor(r * 10));
    return kinds[position % kinds.size()];
}

std::unique_ptr<SilhouetteQuiz> QuizScene::getSilhouetteQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                             std::int32_t SUSHI_NO_MAX)
{
    auto v = values(SILHOUETTE, 3, qCounter, SUSHI_NO_MIN, SUSHI_NO_MAX);
    return std::make_unique<SilhouetteQuiz>(recordNo(qCounter), v[0], v[1], v[2]);
}

std::unique_ptr<MathQuiz> QuizScene::getMathQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                 std::int32_t SUSHI_NO_MAX)
{
    auto v = values(MATH, 4, qCounter, SUSHI_NO_MIN, SUSHI_NO_MAX);
    return std::make_unique<MathQuiz>(recordNo(qCounter), v[0], v[1], v[2], v[3]);
}

std::unique_ptr<ShiireQuiz> QuizScene::getShiireQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                     std::int32_t SUSHI_NO_MAX)
{
    auto v = values(SHIIRE, 3, qCounter, SUSHI_NO_MIN, SUSHI_NO_MAX);
    return std::make_unique<ShiireQuiz>(recordNo(qCounter), v[0], v[1], v[2]);
}

std::unique_ptr<SortQuiz> QuizScene::getSortQuiz(std::uint32_t qCounter, std::int32_t SUSHI_NO_MIN,
                                                 std::int32_t SUSHI_NO_MAX)
{
    auto v = values(SORT, 4, qCounter, SUSHI_NO_MIN, SUSHI_NO_MAX);
    return std::make_unique<SortQuiz>(recordNo(qCounter), v[0], v[1], v[2], v[3]);
}

std::unique_ptr<Quiz> QuizScene::getQuiz(std::int32_t qCounter, std::uint32_t qLv)
{
    // Must be the same sum as in getQuizType, so that kind and content follow from one counter.
    // Question 3 of course 2 uses g = 5 with the range 1 to 96.
    std::uint32_t g = toUint32(static_cast<double>(qCounter) + qLv);
    const auto& range = SUSHI_RANGE_AT_QLV[lv(qLv)];
    std::int32_t lo = range[SUSHI_RANGE_INDEX_MIN];
    std::int32_t hi = range[SUSHI_RANGE_INDEX_MAX];
    switch (getQuizType(qCounter, qLv)) {
    case Q_TYPE_MATH:
        return getMathQuiz(g, lo, hi);
    case Q_TYPE_SHIIRE:
        return getShiireQuiz(g, lo, hi);
    case Q_TYPE_SORT:
        return getSortQuiz(g, lo, hi);
    default:
        return getSilhouetteQuiz(g, lo, hi);
    }
}
