#pragma once
#include <cstdint>
#include <string>

namespace rt {
class TextField;
}

// The large money figure of the money board and the fever score board: the whole part large,
// the point and three decimals small in one colour, the unit code small between apostrophes in
// another, and the width the text takes, which places the board's coin mark.
struct MoneyText {
    static constexpr double CHARACTER_WIDTH_LARGE = 32.5;
    static constexpr double CHARACTER_WIDTH_SMALL = 25;
    static constexpr int32_t SMALL_FONT_SIZE = 50;

    std::string text;     // the unit notation
    std::string html;     // what the field shows ("" below 1000: the text plainly)
    std::string unit;     // the unit code ("" below 1000)
    double width = 0;     // W

    // Amounts that are not finite, or below 0, show as 0.
    static MoneyText make(double money, const char* decimalColor, const char* unitColor);
    // Puts the figure into the field unless `shown` says it shows it already (a rich text is laid
    // out anew at every write); `shown` becomes the figure shown.
    void showIn(rt::TextField& field, std::string& shown) const;
    // The coin mark's x for a text of width W: further left of the text the shorter it is.
    static double coinMarkX(double width, double widthMax, double markMargin);
};
