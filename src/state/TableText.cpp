/*
 * Splits table text into rows and fields and reads fields as numbers. Rows end at a carriage
 * return, so text with other line ends has to go through normaliseClipText before lines. toFloat
 * is strict and gives NaN for a malformed field, while integerPrefix takes the leading digits and
 * ignores the rest.
 */
#include "state/TableText.h"

#include "shell/IntConv.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimSpace(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string crLineEnds(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A CR LF pair counts as one break, so its second half is skipped; "a\r\nb\nc" becomes
        // "a\rb\rc".
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            out.push_back('\r');
            ++i;
        } else if (c == '\n') {
            out.push_back('\r');
        } else {
            out.push_back(c);
        }
    }
    return out;
}
} // namespace

// Empty rows are dropped but still counted in position: "a\r\rb" gives rows at positions 0 and 2.
std::vector<TableText::Line> TableText::lines(std::string_view text, char separator)
{
    std::vector<Line> out;
    int position = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            Line l{position, {}};
            size_t fs = 0;
            // The last field is added even when empty, so with a comma as separator "a,,b," gives
            // four fields.
            while (true) {
                size_t fe = line.find(separator, fs);
                if (fe == std::string_view::npos) {
                    l.fields.emplace_back(line.substr(fs));
                    break;
                }
                l.fields.emplace_back(line.substr(fs, fe - fs));
                fs = fe + 1;
            }
            out.push_back(std::move(l));
        }
        ++position;
        start = end + 1;
    }
    return out;
}

double TableText::toFloat(std::string_view field)
{
    std::string_view s = trimSpace(field);
    // A blank field is 0, not NaN.
    if (s.empty())
        return 0;
    std::string_view body = s;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Tested before the character filter, which would refuse the letters.
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Only plain decimal notation; strtod alone would also take "inf", "nan" and hex forms.
    bool digits = false;
    for (char c : body) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::numeric_limits<double>::quiet_NaN();
    }
    if (!digits)
        return std::numeric_limits<double>::quiet_NaN();
    // strtod needs a terminated string, which a string_view does not promise. The copy includes
    // the sign.
    std::string owned(s);
    char* end = nullptr;
    double v = std::strtod(owned.c_str(), &end);
    // The filter lets through text such as "1-2"; strtod stops after the 1, and the unread rest
    // makes the field NaN.
    if (end != owned.c_str() + owned.size())
        return std::numeric_limits<double>::quiet_NaN();
    return v;
}

int32_t TableText::toInt(std::string_view field) { return toInt32(toFloat(field)); }

// "12abc" gives 12, " -7.9" gives -7, and text without leading digits gives 0.
int32_t TableText::integerPrefix(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && isSpace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Summed as a double so that a long run of digits cannot overflow an integer on the way.
    double v = 0;
    bool any = false;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        v = v * 10 + (field[i] - '0');
        any = true;
        ++i;
    }
    if (!any)
        return 0;
    return toInt32(negative ? -v : v);
}

std::string TableText::normaliseClipText(std::string_view raw) { return crLineEnds(raw); }
