/*
 * Checks number conversions and the static helpers of MyFuncs against fixed inputs and results:
 * wrapping to 32 bits, seeded values, digits, countdown texts, ring distances, weighted draws and
 * lightness transforms. Nearly all are plain calls without shared state. The weighted draws are
 * the exception: their fixture installs a scripted source through rt::setRandom and takes it out
 * again after each test. Seeded values are compared mainly as bit patterns, because a result that
 * is merely close would not count as the same.
 */
#include "platform/Random.h"
#include "shell/IntConv.h"
#include "shell/MyFuncs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace {
// Exposes the stored pattern so that EXPECT_EQ tells apart doubles that == treats as equal, such
// as 0.0 and -0.0. The copy through memcpy is well defined, where a pointer cast would break the
// aliasing rules.
std::uint64_t bits(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Hands out a fixed list of fractions, then repeats the last.
struct ScriptedRandom : rt::Random {
    // Must hold at least one entry before next() is called, since size() - 1 wraps round on an
    // empty list.
    std::vector<double> values;
    std::size_t i = 0;
    // The index stops at size(), so {a, b} gives a, b, b and so on. A test that replaces the list
    // sets i back to 0.
    double next() override { return values[i < values.size() ? i++ : values.size() - 1]; }
};
} // namespace

TEST(IntConv, ConvertsLikeTheScriptsDid)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Inputs are cut toward zero, then reduced modulo 2^32, and both results share the same 32
    // bits. So -3.7 becomes -3, which is 4294967296 - 3 = 4294967293 unsigned, and 2500000000
    // reads as 2500000000 - 4294967296 = -1794967296 signed. NaN and the infinities give 0, and so
    // does the largest double, being a multiple of 2^32.
    struct Case {
        double in;
        std::int32_t asInt;
        std::uint32_t asUint;
    } cases[] = {
        {std::nan(""), 0, 0u},
        {inf, 0, 0u},
        {-inf, 0, 0u},
        {-0.5, 0, 0u},
        {-3.7, -3, 4294967293u},
        {2147483648.0, -2147483647 - 1, 2147483648u},
        {-2147483649.0, 2147483647, 2147483647u},
        {4294967296.0 + 5, 5, 5u},
        {4294967297.0, 1, 1u},
        {2500000000.0, -1794967296, 2500000000u},
        {1e20, 1661992960, 1661992960u},
        {std::numeric_limits<double>::max(), 0, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.in), c.asInt) << c.in;
        EXPECT_EQ(toUint32(c.in), c.asUint) << c.in;
    }
}

TEST(MyFuncsSeedRandom, MatchesTheWorkedTableBitForBit)
{
    // The integer columns fit this rule: multiply the value by 10 to the number of digits in the
    // bound, drop the fraction, take the remainder. For seed 12345 and bound 252 that is 965 mod
    // 252 = 209; for bound 96 it is 96 mod 96 = 0.
    struct Case {
        std::int32_t seed;
        double value;
        std::uint32_t u96;
        std::uint32_t u252;
    } cases[] = {
        {0, 0.0, 0, 0},
        {1, 0.01867676573743893, 1, 18},
        {-1, 0.014526367194264367, 1, 14},
        {100, 0.2807608955915835, 28, 28},
        {12345, 0.9650676096626872, 0, 209},
        {599186, 1.0000000004656613, 4, 244},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits(MyFuncs::getSeedRandom(c.seed)), bits(c.value)) << c.seed;
        EXPECT_EQ(MyFuncs::getSeedRandomUint(c.seed, 96u), c.u96) << c.seed;
        EXPECT_EQ(MyFuncs::getSeedRandomUint(c.seed, 252u), c.u252) << c.seed;
    }
}

TEST(MyFuncsSeedRandom, MultipliesByTheReciprocalRatherThanDividing)
{
    // s = 40108049 for seed 1: s * (1 / (2^31 - 1)) is the contract, not s / (2^31 - 1).
    EXPECT_EQ(bits(MyFuncs::getSeedRandom(1)), bits(40108049 * (1.0 / 2147483647.0)));
    // The numerator is one more than the divisor, so this seed gives slightly over 1. Callers
    // can't assume a result below 1.
    EXPECT_EQ(bits(MyFuncs::getSeedRandom(599186)), bits(2147483648.0 * (1.0 / 2147483647.0)));
}

TEST(MyFuncsSeedRandom, NumericSeedsWrapModulo2To32)
{
    // 2500000000 - 2^32 = -1794967296, so both calls end up with the same 32-bit seed.
    EXPECT_EQ(bits(MyFuncs::getSeedRandom(2500000000.0)), bits(MyFuncs::getSeedRandom(-1794967296)));
    EXPECT_EQ(bits(MyFuncs::getSeedRandom(1e20)), bits(MyFuncs::getSeedRandom(1661992960)));
    // NaN converts to seed 0, whose value in the table is 0.0.
    EXPECT_EQ(MyFuncs::getSeedRandom(std::nan("")), 0.0);
    // A bound of 0 has no remainder to take, so the result is fixed at 0.
    EXPECT_EQ(MyFuncs::getSeedRandomUint(1, 0u), 0u);
}

TEST(MyFuncsDigits, LengthAndDigitFromTheRight)
{
    // Zero still counts as one digit, which a logarithm would not give.
    EXPECT_EQ(MyFuncs::getDigitLength(0), 1u);
    EXPECT_EQ(MyFuncs::getDigitLength(9), 1u);
    EXPECT_EQ(MyFuncs::getDigitLength(10), 2u);
    EXPECT_EQ(MyFuncs::getDigitLength(1000), 4u);
    // The sign is not counted.
    EXPECT_EQ(MyFuncs::getDigitLength(-45), 2u);
    EXPECT_EQ(MyFuncs::getDigitLength(96), 2u);
    EXPECT_EQ(MyFuncs::getDigitLength(252), 3u);

    EXPECT_EQ(MyFuncs::getDigit(123, 1), 3);
    EXPECT_EQ(MyFuncs::getDigit(123, 3), 1);
    // Positions start at 1 on the right; those outside the number give -1, which can't be mistaken
    // for a digit.
    EXPECT_EQ(MyFuncs::getDigit(123, 4), -1);
    EXPECT_EQ(MyFuncs::getDigit(123, 0), -1);
    // The digit comes from the magnitude: in C++ -45 % 10 is -5, not 5.
    EXPECT_EQ(MyFuncs::getDigit(-45, 1), 5);
    EXPECT_EQ(MyFuncs::getDigit(0, 1), 0);
}

TEST(MyFuncsTime, CountdownTexts)
{
    // With 1 as the second argument the hours are dropped, not folded into the minutes: 3723000 ms
    // is 1 h 2 min 3 s and shows "02:03", and a full hour shows "00:00".
    EXPECT_EQ(MyFuncs::TimeGetTimeString(0, 1), "00:00");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(65000, 1), "01:05");
    // Part seconds are cut off, not rounded: 899.999 s still shows 14:59.
    EXPECT_EQ(MyFuncs::TimeGetTimeString(899999, 1), "14:59");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(900000, 1), "15:00");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(3723000, 1), "02:03");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(3600000, 1), "00:00");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(3723000), "1:02:03");
    EXPECT_EQ(MyFuncs::TimeGetTimeString(0), "0:00:00");
    // Hours are not padded and do not roll over into days.
    EXPECT_EQ(MyFuncs::TimeGetTimeString(360000000), "100:00:00");
}

TEST(MyFuncsRing, Distances)
{
    // Arguments are ring length, start and target; the sign gives the direction. Exactly half the
    // ring counts as positive from either end, so 9 of 18 is never -9 here.
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 0, 9), 9);
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 9, 0), 9);
    // 10 is more than half of 18, so the way back is taken: 10 - 18 = -8.
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 0, 10), -8);
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 17, 1), 2);
    EXPECT_EQ(MyFuncs::getCircleDefShorter(360, -10, 10), 20);
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 5, 5), 0);
    EXPECT_EQ(MyFuncs::getCircleDefShorter(5, 0, 3), -2); // odd length: half is 2.5
    // Indexes a whole ring or more away are reduced fully first.
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, 17, -35), 2);
    // -35 reduces to 1 on a ring of 18. From 1 to 17 is 16, past half, so 16 - 18 = -2.
    EXPECT_EQ(MyFuncs::getCircleDefShorter(18, -35, 17), -2);

    // The longer way is the shorter one taken round the other side: 9 - 18 = -9. Equal positions
    // stay 0 instead of becoming a full turn.
    EXPECT_EQ(MyFuncs::getCircleDefLonger(18, 0, 9), -9);
    EXPECT_EQ(MyFuncs::getCircleDefLonger(18, 0, 3), -15);
    EXPECT_EQ(MyFuncs::getCircleDefLonger(18, 3, 0), 15);
    EXPECT_EQ(MyFuncs::getCircleDefLonger(18, 4, 4), 0);
    EXPECT_EQ(MyFuncs::getCircleDefLonger(18, 17, -35), -16);

    // This distance runs in the increasing direction only: 10000 - 350000 + 360000 = 20000.
    EXPECT_EQ(MyFuncs::getCircleDefRight(360000, 350000, 10000), 20000);
    EXPECT_EQ(MyFuncs::getCircleDefRight(360000, 10000, 350000), 340000);
}

TEST(MyFuncsRing, DegreeArcs)
{
    // The arc runs upward from the second argument to the third and may cross 0, so 350 to 20
    // spans 30 degrees. The end itself is outside, angles are reduced first (370 becomes 10), and
    // equal ends mean the whole circle.
    EXPECT_TRUE(MyFuncs::isDegreeBetween(10, 350, 20));
    EXPECT_FALSE(MyFuncs::isDegreeBetween(340, 350, 20));
    EXPECT_FALSE(MyFuncs::isDegreeBetween(20, 350, 20));
    EXPECT_TRUE(MyFuncs::isDegreeBetween(370, 0, 20));
    EXPECT_TRUE(MyFuncs::isDegreeBetween(5, 90, 90));
    EXPECT_FALSE(MyFuncs::isDegreeBetween(-10, 0, 20));
}

// The global source points at a member of this fixture, so it has to be reset before the fixture
// is destroyed.
struct MyFuncsRandomIndex : ::testing::Test {
    ScriptedRandom rnd;
    void SetUp() override { rt::setRandom(&rnd); }
    void TearDown() override { rt::setRandom(nullptr); }
};

TEST_F(MyFuncsRandomIndex, DrawsInProportionToTheGachaWeights)
{
    // r = int(f * 103) + 1; boundaries of 5, 3, 10, 75, 10.
    struct Case {
        int r;
        int index;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {18, 2}, {19, 3}, {93, 3}, {94, 4}, {103, 4}};
    for (const auto& c : cases) {
        // Adding 0.5 aims at the middle of the slot, so rounding can't tip the product into a
        // neighbour: for r = 6, 5.5 / 103 * 103 is about 5.5, cut to 5, plus 1 is 6. The running
        // sums are 5, 8, 18, 93 and 103, so 6 is the first draw for index 1.
        rnd.values = {(c.r - 1 + 0.5) / 103.0};
        rnd.i = 0;
        EXPECT_EQ(MyFuncs::getRandomIndex(std::vector<double>{5, 3, 10, 75, 10}), c.index) << c.r;
        rnd.i = 0;
        EXPECT_EQ(MyFuncs::getRandomIndex(std::vector<std::string>{"5", "3", "10", "75", "10"}), c.index) << c.r;
    }
}

TEST_F(MyFuncsRandomIndex, EmptyOrAllZeroGivesMinusOneAndZeroWeightsAreNeverDrawn)
{
    rnd.values = {0.3};
    EXPECT_EQ(MyFuncs::getRandomIndex(std::vector<double>{}), -1);
    EXPECT_EQ(MyFuncs::getRandomIndex(std::vector<double>{0, 0, 0}), -1);
    EXPECT_EQ(MyFuncs::getRandomIndex(std::vector<double>{7}), 0);
    // The total is 8, so 0.49 draws 4, the last of index 0, and 0.5 draws 5, the first of index 2.
    // The pair straddles the zero weight, where a wrong comparison would pick index 1.
    for (double f : {0.0, 0.49, 0.5, 0.999}) {
        rnd.values = {f};
        rnd.i = 0;
        EXPECT_NE(MyFuncs::getRandomIndex(std::vector<double>{4, 0, 4}), 1) << f;
    }
}

TEST(MyFuncsLightness, DarkerBelowZeroLighterAbove)
{
    // Below zero only the multipliers shrink, here to 1 - 0.5. Above zero they shrink as well, and
    // an offset of 255 times the amount is added: 255 * 0.2 = 51.
    auto d = MyFuncs::getLightness(-0.5);
    EXPECT_EQ(d.redMultiplier, 0.5);
    EXPECT_EQ(d.blueOffset, 0);
    auto l = MyFuncs::getLightness(0.2);
    EXPECT_DOUBLE_EQ(l.greenMultiplier, 0.8);
    EXPECT_DOUBLE_EQ(l.redOffset, 51);
    EXPECT_EQ(l.alphaMultiplier, 1);
    EXPECT_TRUE(MyFuncs::getLightness(0).isIdentity());
}
