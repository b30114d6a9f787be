/*
 * Checks that toInt32 and toUint32 drop the fraction toward zero, wrap modulo 2^32 and turn NaN
 * and the infinities into 0.
 */
#include "shell/IntConv.h"

#include <gtest/gtest.h>

#include <limits>


struct Int32Case {
    double in;
    int32_t asInt;
    uint32_t asUint;
};

class Int32Conversion : public ::testing::TestWithParam<Int32Case> {};

TEST_P(Int32Conversion, TruncatesAndWrapsModulo2To32)
{
    EXPECT_EQ(toInt32(GetParam().in), GetParam().asInt);
    EXPECT_EQ(toUint32(GetParam().in), GetParam().asUint);
}

// 2500000000 is above 2147483647, so the signed result is 2500000000 - 4294967296 = -1794967296,
// while the unsigned one keeps the value.
INSTANTIATE_TEST_SUITE_P(
    Values, Int32Conversion,
    ::testing::Values(Int32Case{0, 0, 0}, Int32Case{-3.7, -3, 4294967293u}, Int32Case{3.9, 3, 3},
                      Int32Case{2500000000.0, -1794967296, 2500000000u}, Int32Case{4294967297.0, 1, 1},
                      Int32Case{1e20, 1661992960, 1661992960u}, Int32Case{-1, -1, 4294967295u},
                      Int32Case{std::numeric_limits<double>::quiet_NaN(), 0, 0},
                      Int32Case{std::numeric_limits<double>::infinity(), 0, 0},
                      Int32Case{-std::numeric_limits<double>::infinity(), 0, 0}));
