/*
 * Pins down how amounts of money turn into short text and a unit number, with one unit for each
 * factor of a thousand. A table covers rounding and the unit borders, and the other tests cover
 * every power of a thousand, the unit codes and amounts that have no unit.
 */
#include "shell/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
struct MoneyCase {
    double amount;
    const char* text;
    int tanniNo;
};

// Digits after the third decimal are cut, but a remaining .999 moves up to the next whole: 999998
// gives 999.998A, while 999999 shows 1.000B although its unit number is still 0. A unit number of
// -1 means no unit.
const MoneyCase kMoneyTable[] = {
    {0, "0", -1},
    {1.5, "1", -1},
    {999, "999", -1},
    {999.9, "999", -1},
    {1000, "1.000A", 0},
    {1234, "1.234A", 0},
    {12345, "12.345A", 0},
    {1999, "2.000A", 0},
    {9999, "10.000A", 0},
    {999998, "999.998A", 0},
    {999999, "1.000B", 0},
    {1e6, "1.000B", 1},
    {1234567, "1.234B", 1},
    {123456789, "123.456B", 1},
    {999999500, "1.000C", 1},
    {1e9, "1.000C", 2},
    {1e15, "1.000E", 4},
    {5629499534213120.0, "5.629E", 4},
    {1e78, "1.000Z", 25},
    {1e81, "1.000AA", 26},
    {1e100, "10.000AG", 32},
    {1e306, "1.000CX", 101},
    {std::numeric_limits<double>::max(), "179.769CX", 101},
};
} // namespace

TEST(Currency, MoneyTextAndUnitMatchTheTable)
{
    for (const auto& c : kMoneyTable) {
        EXPECT_EQ(Currency::getMoneyStringMarume(c.amount), c.text) << c.amount;
        EXPECT_EQ(Currency::getTanniNo(c.amount), c.tanniNo) << c.amount;
    }
}

TEST(Currency, EveryPowerOfAThousandShowsOneWithItsOwnCode)
{
    for (int k = 1; k <= 102; ++k) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "1e%d", 3 * k);
        // Parsing the decimal text gives the double nearest to each power, where repeated
        // multiplication could gather rounding errors.
        double x = std::strtod(buf, nullptr);
        EXPECT_EQ(Currency::getMoneyStringMarume(x), "1.000" + Currency::getTanni(k - 1)) << buf;
        EXPECT_EQ(Currency::getTanniNo(x), k - 1) << buf;
    }
}

TEST(Currency, UnitCodesAndTheirEnds)
{
    EXPECT_EQ(Currency::getTanni(0), "A");
    EXPECT_EQ(Currency::getTanni(25), "Z");
    EXPECT_EQ(Currency::getTanni(26), "AA");
    // Two-letter codes start at 26: 101 - 26 = 75 = 2 * 26 + 23, which gives C and X.
    EXPECT_EQ(Currency::getTanni(101), "CX");
    EXPECT_EQ(Currency::getTanni(129), "DZ");
    EXPECT_EQ(Currency::getTanni(-1), "");
    EXPECT_EQ(Currency::getTanni(130), "");
}

TEST(Currency, NegativeAndNonFiniteAmountsStayWithoutUnit)
{
    // Negative amounts round down, away from zero, so -5.5 becomes -6 while 1.5 becomes 1.
    EXPECT_EQ(Currency::getMoneyStringMarume(-5.5), "-6");
    EXPECT_EQ(Currency::getTanniNo(-1e9), -1);
    EXPECT_EQ(Currency::getTanniNo(std::numeric_limits<double>::infinity()), -1);
    EXPECT_EQ(Currency::getTanniNo(std::nan("")), -1);
}
