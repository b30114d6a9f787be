/*
 * Formats an amount for a text field and for the layout around it: make builds the strings and the
 * width, showIn writes them, and coinMarkX uses the width. An empty html means plain text, and
 * showIn relies on that to choose how to write.
 */
#include "game/hud/MoneyText.h"

#include "platform/TextField.h"
#include "shell/Currency.h"

#include <cmath>

MoneyText MoneyText::make(double money, const char* decimalColor, const char* unitColor)
{
    MoneyText m;
    // The finite test is needed for NaN, which is not below 0 in a comparison.
    if (!std::isfinite(money) || money < 0)
        money = 0;
    m.text = Currency::getMoneyStringMarume(money);
    std::string::size_type point = m.text.find('.');
    if (point == std::string::npos) {
        m.width = static_cast<double>(m.text.size()) * CHARACTER_WIDTH_LARGE;
        return m;
    }
    // "<int>.<ddd><unit>": the unit is whatever follows the three decimals.
    std::string whole = m.text.substr(0, point);
    // The point and three decimals: 12.345ab splits into 12, .345 and ab. Fewer than three
    // decimals would make the next substr throw.
    std::string decimals = m.text.substr(point, 4);
    m.unit = m.text.substr(point + 4);
    const std::string small = "<font size=\"" + std::to_string(SMALL_FONT_SIZE) + "\"";
    m.html = whole + small + " color=\"" + decimalColor + "\">" + decimals + " </font>" + small + ">'</font>" +
             small + " color=\"" + unitColor + "\">" + m.unit + "'</font>";
    // For 12.345ab this is 2 * 32.5 + 6 * 25 + 32.5 = 247.5.
    m.width = static_cast<double>(whole.size()) * CHARACTER_WIDTH_LARGE +
              static_cast<double>(4 + m.unit.size()) * CHARACTER_WIDTH_SMALL + CHARACTER_WIDTH_LARGE;
    return m;
}

void MoneyText::showIn(rt::TextField& field, std::string& shown) const
{
    const std::string& figure = html.empty() ? text : html;
    if (figure == shown)
        return;
    shown = figure;
    if (html.empty())
        field.setText(text);
    else
        field.setHtmlText(html);
}

double MoneyText::coinMarkX(double width, double widthMax, double markMargin)
{
    // Width 195, maximum 390 and margin 80 give a fill of 0.5 and an x of -97.5 - 40 = -137.5.
    double fill = widthMax > 0 ? (widthMax - width) / widthMax : 0;
    return -width / 2 - markMargin * fill;
}
