/*
 * Converts between text and the form encoding of URLs, where a space travels as '+' and other
 * special bytes as '%' and two hex digits. Building and parsing field lists both rest on the
 * single-string functions, so separators inside names and values survive the round trip.
 */
#include "platform/Http.h"

namespace rt {

namespace {
bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string urlEncode(const std::string& s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    for (char ch : s) {
        // Unsigned, so that bytes above 127 shift and index correctly: 0xE9 gives digits 14 and 9,
        // written "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

// NOTE: a '%' not followed by two hex digits is kept as it stands, as browsers and servers do,
// so a stray percent sign in a reply never swallows the characters after it.
std::string urlDecode(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. Output is not decoded again, so "%2541" becomes
            // "%41".
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value adds '=', so out is empty only before the
        // first field.
        if (!out.empty())
            out += '&';
        out += urlEncode(name);
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

// Splits before decoding, so an encoded '&' or '=' stays part of its text. Empty pieces are
// skipped and only the first '=' divides: "a=1&&b" gives a with "1" and b with an empty value, and
// "k=a=b" gives k with "a=b".
FormFields parseUrlVariables(const std::string& s)
{
    FormFields out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find('&', start);
        if (end == std::string::npos)
            end = s.size();
        if (end > start) {
            std::string piece = s.substr(start, end - start);
            std::size_t eq = piece.find('=');
            if (eq == std::string::npos)
                out.emplace_back(urlDecode(piece), std::string());
            else
                out.emplace_back(urlDecode(piece.substr(0, eq)), urlDecode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

} // namespace rt
