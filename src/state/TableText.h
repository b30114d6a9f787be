#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The reading rules shared by the parameter tables: lines split at CR (an empty line keeps its
// position), fields split at one separator with no quoting or trimming, and the three number
// readings of the tables.
struct TableText {
    struct Line {
        int position;
        std::vector<std::string> fields;
    };

    // Non-empty lines with their positions counted from 0.
    static std::vector<Line> lines(std::string_view text, char separator);

    // Decimal conversion of the whole field, surrounding white space ignored: "" reads 0, a field
    // that is no number reads NaN.
    static double toFloat(std::string_view field);
    // toFloat, then truncated and wrapped into 32 bits; NaN gives 0.
    static int32_t toInt(std::string_view field);
    // Optional sign and leading digits after leading white space; no digits gives 0.
    static int32_t integerPrefix(std::string_view field);

    // A clip's text as typed: only the line ends are made CR.
    static std::string normaliseClipText(std::string_view raw);
};
