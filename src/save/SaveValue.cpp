/*
 * Converts a SaveValue between its kinds, copies it and compares it in two ways. toNumber and
 * toString dispatch on kind() and lean on readNumber and numberText for the decimal work, while
 * toInt and toUint go through toNumber. kind() is the variant's index, so the enum and the
 * variant's alternatives must stay in the same order. The container branches dereference the
 * stored pointer unchecked, so a container value must hold a non-null one.
 */
#include "save/SaveValue.h"

#include "shell/IntConv.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace savenum {

namespace {
// Six ASCII blanks only: a wide space such as U+3000 is left in place, and a number next to it
// then reads as NaN.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
} // namespace

// Checks the whole grammar by hand before strtod runs, because strtod alone would also take hex,
// "inf", "nan" and a number followed by other text.
double readNumber(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    // Also guarantees that t below has a first character to look at.
    if (b == e)
        return 0;
    std::string t = s.substr(b, e - b);
    size_t i = 0;
    bool neg = false;
    if (t[i] == '+' || t[i] == '-') {
        neg = t[i] == '-';
        ++i;
    }
    // Only the exact spelling after an optional sign counts; "infinity" or "Inf" falls through and
    // ends as NaN.
    if (t.compare(i, std::string::npos, "Infinity") == 0)
        return neg ? -INFINITY : INFINITY;
    // Digits, an optional fraction and an optional exponent, nothing else ("1e", "0x10", "5px" are no
    // numbers).
    size_t j = i, digits = 0;
    // The cast matters: isdigit is undefined for a negative char, which the bytes of non-ASCII
    // text can be.
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
        ++j, ++digits;
    if (j < t.size() && t[j] == '.') {
        ++j;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])))
            ++j, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // a lone sign do not.
    if (digits == 0)
        return NAN;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        // k looks ahead past the exponent, and j moves only once at least one exponent digit is
        // found.
        size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        size_t expDigits = 0;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k])))
            ++k, ++expDigits;
        if (expDigits == 0)
            return NAN;
        j = k;
    }
    // Anything left over spoils the number: "5px" stops with j at 1 of 3.
    if (j != t.size())
        return NAN;
    // strtod reads the sign again from the start of t, so neg matters only to the infinity case.
    return std::strtod(t.c_str(), nullptr);
}

// Takes the shortest digits and the exponent from to_chars, then places the decimal point itself,
// since the layout wanted here switches to exponent form at its own limits.
std::string numberText(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d < 0 ? "-Infinity" : "Infinity";
    // Negative zero lands here too, so its sign is not kept in the text.
    if (d == 0)
        return "0";
    std::string sign = d < 0 ? "-" : "";
    double a = std::fabs(d);
    // Shortest round-trip digits in scientific form: "d.ddde[+-]x".
    char buf[64];
    // At most 17 digits, a point and an exponent are written, well within the buffer. No
    // terminator is added, so the string is cut at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    // 1234.5 arrives as "1.2345e+03", which gives digits "12345", n = 4 and k = 5.
    int n = std::atoi(sci.c_str() + ePos + 1) + 1; // decimal point position after the first n digits
    int k = static_cast<int>(digits.size());
    std::string out;
    // A whole number, padded with zeros up to the point: 1500 has digits "15" and n = 4, so two
    // zeros follow.
    if (k <= n && n <= 21) {
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: "12345" with n = 4 becomes "1234.5".
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // For 0.00125 the digits are "125" and n is -2, so two zeros go between the point and the
        // digits.
        out = "0." + std::string(-n, '0') + digits;
    } else {
        // 1.5e-7 has n = -6 and so e = -7. Rebuilding the exponent drops the padding zero of
        // to_chars ("e-07"), and a single digit gets no point.
        int e = n - 1;
        std::string exp = (e >= 0 ? "+" : "-") + std::to_string(std::abs(e));
        out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + exp;
    }
    return sign + out;
}

} // namespace savenum

double SaveValue::toNumber() const
{
    switch (kind()) {
    case Kind::Number:
        return number();
    case Kind::Text:
        return savenum::readNumber(text());
    case Kind::Bool:
        return boolean() ? 1 : 0;
    case Kind::Null:
        return 0;
    // Undefined and every container kind end here.
    default:
        return NAN;
    }
}

// Wraps as unsigned first, then reads the same 32 bits as signed, so 4294967295 gives -1.
int32_t SaveValue::toInt() const { return static_cast<int32_t>(toUint32(toNumber())); }
uint32_t SaveValue::toUint() const { return toUint32(toNumber()); }

namespace {
// A null text element adds nothing between its commas, just as a nullish element of a plain array
// does in toString.
template <class T>
std::string joinFlat(const std::vector<T>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s += ",";
        if constexpr (std::is_same_v<T, bool>)
            s += v[i] ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::optional<std::string>>)
            s += v[i] ? *v[i] : "";
        else
            s += savenum::numberText(static_cast<double>(v[i]));
    }
    return s;
}
// Uses the same comma at both levels, so the inner bounds are lost: {{1,2},{3}} gives "1,2,3".
template <class T>
std::string joinNested(const std::vector<std::vector<T>>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s += ",";
        s += joinFlat(v[i]);
    }
    return s;
}
} // namespace

std::string SaveValue::toString() const
{
    switch (kind()) {
    case Kind::Undefined:
        return "undefined";
    case Kind::Null:
        return "null";
    case Kind::Number:
        return savenum::numberText(number());
    case Kind::Text:
        return text();
    case Kind::Bool:
        return boolean() ? "true" : "false";
    case Kind::Array: {
        std::string s;
        const auto& a = *get<SaveArray>();
        for (size_t i = 0; i < a.size(); ++i) {
            if (i)
                s += ",";
            // A nullish element leaves its place empty: 1, null, 2 gives "1,,2", although a null
            // on its own reads "null".
            if (!a[i].isNullish())
                s += a[i].toString();
        }
        return s;
    }
    case Kind::VI:
        return joinFlat(*get<VecI>());
    case Kind::VUI:
        return joinFlat(*get<VecUI>());
    case Kind::VN:
        return joinFlat(*get<VecN>());
    case Kind::VB:
        return joinFlat(*get<VecB>());
    case Kind::VS:
        return joinFlat(*get<VecS>());
    case Kind::VVI:
        return joinNested(*get<VVI>());
    case Kind::VVUI:
        return joinNested(*get<VVUI>());
    case Kind::VVN:
        return joinNested(*get<VVN>());
    case Kind::VVB:
        return joinNested(*get<VVB>());
    case Kind::VVS:
        return joinNested(*get<VVS>());
    }
    return {};
}

SaveValue SaveValue::deepCopy() const
{
    return std::visit(
        [](const auto& x) -> SaveValue {
            using T = std::decay_t<decltype(x)>;
            // Copying the vector as a whole would copy the elements' shared pointers, so each
            // element is copied by its own deepCopy. An array must therefore not contain itself.
            if constexpr (std::is_same_v<T, std::shared_ptr<SaveArray>>) {
                auto out = std::make_shared<SaveArray>();
                out->reserve(x->size());
                for (const auto& e : *x)
                    out->push_back(e.deepCopy());
                return SaveValue(out);
            } else if constexpr (std::is_same_v<T, Undefined>) {
                // Undefined has no constructor of its own; the default one produces it.
                return SaveValue();
            } else if constexpr (requires { x->size(); }) {
                // Typed vectors hold plain values at every level, so the vector's copy constructor
                // is deep enough.
                return SaveValue(std::make_shared<typename T::element_type>(*x));
            } else {
                return SaveValue(x);
            }
        },
        v_);
}

bool looseEquals(const SaveValue& a, const SaveValue& b)
{
    using K = SaveValue::Kind;
    if (a.kind() == K::Text && b.kind() == K::Text)
        return a.text() == b.text();
    if (a.kind() == K::Bool && b.kind() == K::Bool)
        return a.boolean() == b.boolean();
    // Null counts as 0 here and so equals 0, false and "". Undefined and containers become NaN and
    // equal nothing, not even themselves.
    return a.toNumber() == b.toNumber();
}

namespace {
// Stricter than == on zeros and looser on NaN: 0 and -0 differ, while two NaNs are the same.
bool sameNumber(double x, double y) { return x == y ? std::signbit(x) == std::signbit(y) : (std::isnan(x) && std::isnan(y)); }

// Vectors of doubles go element by element through sameNumber; the other element types have no NaN
// or signed zero, so == is enough. A null text equals only another null, not "".
template <class T>
bool sameVec(const std::shared_ptr<T>& x, const std::shared_ptr<T>& y)
{
    if constexpr (std::is_same_v<T, VecN>) {
        if (x->size() != y->size())
            return false;
        for (size_t i = 0; i < x->size(); ++i)
            if (!sameNumber((*x)[i], (*y)[i]))
                return false;
        return true;
    } else if constexpr (std::is_same_v<T, VVN>) {
        if (x->size() != y->size())
            return false;
        for (size_t i = 0; i < x->size(); ++i) {
            if ((*x)[i].size() != (*y)[i].size())
                return false;
            for (size_t j = 0; j < (*x)[i].size(); ++j)
                if (!sameNumber((*x)[i][j], (*y)[i][j]))
                    return false;
        }
        return true;
    } else {
        return *x == *y;
    }
}
} // namespace

bool sameContent(const SaveValue& a, const SaveValue& b)
{
    using K = SaveValue::Kind;
    // A VecI and a VecN with equal numbers already differ here, and the get calls below rely on
    // both sides having the same kind.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case K::Undefined:
    case K::Null:
        return true;
    case K::Number:
        return sameNumber(a.number(), b.number());
    case K::Text:
        return a.text() == b.text();
    case K::Bool:
        return a.boolean() == b.boolean();
    case K::Array: {
        auto& x = *a.get<SaveArray>();
        auto& y = *b.get<SaveArray>();
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameContent(x[i], y[i]))
                return false;
        return true;
    }
    case K::VI:
        return sameVec(a.get<VecI>(), b.get<VecI>());
    case K::VUI:
        return sameVec(a.get<VecUI>(), b.get<VecUI>());
    case K::VN:
        return sameVec(a.get<VecN>(), b.get<VecN>());
    case K::VB:
        return sameVec(a.get<VecB>(), b.get<VecB>());
    case K::VS:
        return sameVec(a.get<VecS>(), b.get<VecS>());
    case K::VVI:
        return sameVec(a.get<VVI>(), b.get<VVI>());
    case K::VVUI:
        return sameVec(a.get<VVUI>(), b.get<VVUI>());
    case K::VVN:
        return sameVec(a.get<VVN>(), b.get<VVN>());
    case K::VVB:
        return sameVec(a.get<VVB>(), b.get<VVB>());
    case K::VVS:
        return sameVec(a.get<VVS>(), b.get<VVS>());
    }
    return false;
}
