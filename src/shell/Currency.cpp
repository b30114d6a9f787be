/*
 * Formats an amount by finding its power of 1000, scaling it to thousandths of that unit and
 * cutting off the rest. For example, 2500000 has exponent 2, scales to 2500 and becomes "2.500B".
 */
#include "shell/Currency.h"

#include "shell/IntConv.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double LOG10E = 0.4342944819032518;
}

std::int32_t Currency::unitExponent(double x)
{
    double p = std::log(x) * LOG10E;
    // SYOSU lies slightly above one third, so that an exact power such as 1000 gives 1 and does
    // not fall just below it through rounding. Amounts under 1 have a negative logarithm and end
    // at 0.
    p = p * SYOSU;
    std::int32_t k = toInt32(p);
    if (k > 129)
        k = 129;
    if (k < 0)
        k = 0;
    return k;
}

double Currency::divisor(std::int32_t k)
{
    // The nearest double to 10^(3k), as a decimal literal would give it; strtod rounds
    // correctly where pow may not, and gives infinity from 10^309 on.
    static const std::array<double, 130> table = [] {
        std::array<double, 130> t{};
        for (int i = 0; i < 130; ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "1e%d", 3 * i);
            t[i] = std::strtod(buf, nullptr);
        }
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

std::string Currency::getMoneyStringMarume(double x)
{
    std::int32_t k = unitExponent(x);
    if (k == 0) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::floor(x));
        return buf;
    }
    std::int32_t n = toInt32(x / divisor(k) * 1000);
    std::int32_t ip = n / 1000;
    std::int32_t dp = n % 1000;
    char dec[8];
    std::snprintf(dec, sizeof dec, "%03d", dp < 0 ? -dp : dp);
    std::string decimals = dec;
    // A fraction of 999 is rounded up to the next whole: 1999.5 gives "2.000A". When that makes
    // 1000, the unit moves up too, so 999999.5 gives "1.000B".
    if (decimals == "999") {
        decimals = "000";
        ip += 1;
        if (ip == 1000) {
            ip = 1;
            k += 1;
        }
    }
    return std::to_string(ip) + "." + decimals + getTanni(k - 1);
}

std::int32_t Currency::getTanniNo(double x) { return unitExponent(x) - 1; }

std::string Currency::getTanni(std::int32_t u)
{
    if (u < 0 || u > 129)
        return "";
    if (u < 26)
        return std::string(1, static_cast<char>('A' + u));
    // Two-letter codes start at 26: 26 is "AA", 51 is "AZ", 52 is "BA" and 129 is "DZ".
    std::string s;
    s += static_cast<char>('A' + (u - 26) / 26);
    s += static_cast<char>('A' + (u - 26) % 26);
    return s;
}
