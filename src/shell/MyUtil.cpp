/*
 * Gathers stateless helpers for random integers, text and addresses. numberFormat builds on
 * numberToString: it takes the finished text and only inserts commas, so signs, "NaN" and
 * "Infinity" pass through unchanged. The store address is picked from AppConfig at each call.
 */
#include "shell/MyUtil.h"

#include "platform/Random.h"
#include "shell/AppConfig.h"
#include "shell/IntConv.h"
#include "shell/UrlOpener.h"

#include <charconv>
#include <cmath>

std::int32_t MyUtil::xGetRandom(std::int32_t min, std::int32_t max)
{
    double r = rt::random().next();
    // Computed in double so that a wide range cannot overflow 32 bits; the + 1 makes max
    // reachable. With min 1, max 6 and r 0.99, 5.94 truncates to 5 and gives 6.
    double span = static_cast<double>(max) - static_cast<double>(min) + 1;
    return toInt32(std::trunc(r * span) + min);
}

std::string MyUtil::trim(const std::string& s)
{
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string MyUtil::numberToString(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 as well, so it prints without a sign.
    if (n == 0)
        return "0";
    char buf[400];
    double a = std::fabs(n);
    std::to_chars_result r;
    if (a >= 1e21 || a < 1e-6) {
        r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific);
        std::string s(buf, r.ptr);
        // "1e+21" rather than "1e+21" with padded exponent digits.
        auto epos = s.find('e');
        std::string mant = s.substr(0, epos), ex = s.substr(epos + 1);
        char sign = ex[0];
        std::size_t i = 1;
        // Strips the exponent's padding but keeps its last digit: 1e-07 becomes 1e-7.
        while (i + 1 < ex.size() && ex[i] == '0')
            ++i;
        return mant + "e" + (sign == '-' ? "-" : "+") + ex.substr(i);
    }
    r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string MyUtil::numberFormat(double n)
{
    std::string s = numberToString(n);
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] < '0' || s[i] > '9') {
            out += s[i++];
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        for (std::size_t k = i; k < j; ++k) {
            out += s[k];
            // Counts the digits still to come in this run: 1234567 gets its commas where 6 and 3
            // remain, giving 1,234,567.
            std::size_t after = j - k - 1;
            if (after > 0 && after % 3 == 0)
                out += ',';
        }
        i = j;
    }
    return out;
}

std::string MyUtil::getShareUrl()
{
    const AppConfig& c = AppConfig::instance();
    return c.manufacturer.find("iOS") != std::string::npos ? c.iosStoreUrl : c.androidStoreUrl;
}

void MyUtil::webOpen(const std::string& url) { UrlOpener::open(url); }
