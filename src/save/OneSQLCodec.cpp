/*
 * Turns arrays and vectors into a text plus a short type code, and rebuilds them from that pair.
 * Writing enters at arrayTOcsv, which picks a helper by the value's kind; reading enters at
 * csvToArray or csvToVector, which pick a converter by the code, so separators and codes must stay
 * in step on both sides. Writing also changes elements in the caller's own container, and
 * replaceUnwritable makes those changes alone. Numbers in a plain array come back as text, while a
 * vector's code restores its element type.
 */
#include "save/OneSQL.h"

#include "shell/IntConv.h"

#include <algorithm>
#include <cmath>

// Text forms of arrays and vectors: one line per element, nested rows with a tab after each inner
// element. Nothing is escaped, so a line feed or tab inside a text splits it on the way back.

namespace {

// The text of a plain array's element. Undefined, NaN and the text "undefined" are written as the
// empty text and replaced by it in the caller's array.
std::string scalarText(SaveValue& e)
{
    switch (e.kind()) {
    case SaveValue::Kind::Undefined:
        e = SaveValue(std::string());
        return {};
    case SaveValue::Kind::Null:
        return "null";
    case SaveValue::Kind::Number:
        if (std::isnan(e.number())) {
            e = SaveValue(std::string());
            return {};
        }
        return savenum::numberText(e.number());
    case SaveValue::Kind::Text:
        if (e.text() == "undefined") {
            e = SaveValue(std::string());
            return {};
        }
        return e.text();
    case SaveValue::Kind::Bool:
        return e.boolean() ? "true" : "false";
    default:
        return e.toString();
    }
}

std::string elemText(int32_t v) { return std::to_string(v); }
std::string elemText(uint32_t v) { return std::to_string(v); }
// Taken by reference so that NaN becomes 0 in the caller's vector too; a double slot cannot hold
// the empty text a plain array gets.
std::string elemText(double& v)
{
    if (std::isnan(v))
        v = 0;
    return savenum::numberText(v);
}
std::string elemText(std::vector<bool>::reference v) { return v ? "true" : "false"; }
// An absent text is written as "null" and toS turns that word back into an absent one, so a
// present text reading "null" also comes back absent.
std::string elemText(std::optional<std::string>& v)
{
    if (!v)
        return "null";
    if (*v == "undefined")
        v = std::string();
    return *v;
}

template <class V>
void appendFlat(std::string& out, V& v, const char* sep)
{
    // auto&& is needed because a vector<bool> hands out temporary proxies, which auto& cannot
    // bind. The separator follows the last element too: one empty text gives "\n" and stays
    // distinct from an empty vector, which gives "".
    for (auto&& e : v) {
        out += elemText(e);
        out += sep;
    }
}

template <class VV>
void appendNested(std::string& out, VV& vv)
{
    // The line feed closes a row even when it is empty, so no row is lost: {{1,2},{}} becomes
    // "1\t2\t\n\n".
    for (auto& inner : vv) {
        appendFlat(out, inner, "\t");
        out += "\n";
    }
}

// One row of an "AA" array: the container's elements each followed by a tab.
void appendRow(std::string& out, const SaveValue& c)
{
    using K = SaveValue::Kind;
    switch (c.kind()) {
    case K::Array:
        // The container is shared, so scalarText changes the caller's elements although `c` is
        // const. A container at this depth goes in as its toString text, and csvToArray builds no
        // third level from it.
        for (auto& e : *c.get<SaveArray>()) {
            out += e.isContainer() ? e.toString() : scalarText(e);
            out += "\t";
        }
        break;
    case K::VI:
        appendFlat(out, *c.get<VecI>(), "\t");
        break;
    case K::VUI:
        appendFlat(out, *c.get<VecUI>(), "\t");
        break;
    case K::VN:
        appendFlat(out, *c.get<VecN>(), "\t");
        break;
    case K::VB:
        appendFlat(out, *c.get<VecB>(), "\t");
        break;
    case K::VS:
        appendFlat(out, *c.get<VecS>(), "\t");
        break;
    // The get calls are tried in turn to find the element type. Each inner vector is wrapped as a
    // copy, so the caller's elements stay as they are, and replaceRow has no case for these kinds.
    default:
        // A nested vector inside a plain array: each inner vector joined by ",".
        if (auto p = c.get<VVI>())
            for (auto& v : *p)
                out += SaveValue(std::make_shared<VecI>(v)).toString() + "\t";
        else if (auto p = c.get<VVUI>())
            for (auto& v : *p)
                out += SaveValue(std::make_shared<VecUI>(v)).toString() + "\t";
        else if (auto p = c.get<VVN>())
            for (auto& v : *p)
                out += SaveValue(std::make_shared<VecN>(v)).toString() + "\t";
        else if (auto p = c.get<VVB>())
            for (auto& v : *p)
                out += SaveValue(std::make_shared<VecB>(v)).toString() + "\t";
        else if (auto p = c.get<VVS>())
            for (auto& v : *p)
                out += SaveValue(std::make_shared<VecS>(v)).toString() + "\t";
        break;
    }
}

// An array holding any container is written one row a line ("AA").
bool holdsContainer(const SaveArray& a)
{
    return std::any_of(a.begin(), a.end(), [](const SaveValue& e) { return e.isContainer(); });
}

// The replacements of scalarText and elemText, without the texts.
void replaceScalar(SaveValue& e)
{
    // Must cover exactly the cases in which scalarText assigns to its element. The flush calls
    // this side before comparing, so a case left out here would be compared in one form and
    // written in another.
    if (e.isUndefined() || (e.isNumber() && std::isnan(e.number())) || (e.isText() && e.text() == "undefined"))
        e = SaveValue(std::string());
}
void replaceElem(double& v)
{
    if (std::isnan(v))
        v = 0;
}
void replaceElem(std::optional<std::string>& v)
{
    if (v && *v == "undefined")
        v = std::string();
}
template <class V>
void replaceFlat(V& v)
{
    for (auto& e : v)
        replaceElem(e);
}
template <class VV>
void replaceNested(VV& vv)
{
    for (auto& inner : vv)
        replaceFlat(inner);
}

// As appendRow: an inner plain array's scalars, an inner vector of floats or texts.
void replaceRow(const SaveValue& c)
{
    using K = SaveValue::Kind;
    if (c.kind() == K::Array) {
        for (auto& e : *c.get<SaveArray>())
            if (!e.isContainer())
                replaceScalar(e);
    } else if (c.kind() == K::VN) {
        replaceFlat(*c.get<VecN>());
    } else if (c.kind() == K::VS) {
        replaceFlat(*c.get<VecS>());
    }
}

// Splits at every `sep` and drops the last piece (the empty one after the final separator).
std::vector<std::string> pieces(const std::string& text, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        // With '\n', "a\nb\n" yields "a", "b" and a final "", which is dropped below. Text after
        // the last separator is lost, so each writer has to end every element with one.
        size_t p = text.find(sep, start);
        if (p == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    // The loop pushes at least one piece even for an empty text, so there is something to pop.
    out.pop_back();
    return out;
}

SaveValue textOrBool(const std::string& s)
{
    // Just the two boolean words regain a type; a written number or null stays text.
    if (s == "true")
        return SaveValue(true);
    if (s == "false")
        return SaveValue(false);
    return SaveValue(s);
}

// Goes through the unsigned conversion so that the upper half maps to negatives: 4294967295
// becomes -1.
int32_t toI(const std::string& s) { return static_cast<int32_t>(toUint32(savenum::readNumber(s))); }
uint32_t toUI(const std::string& s) { return toUint32(savenum::readNumber(s)); }
double toN(const std::string& s) { return savenum::readNumber(s); }
// Whatever is not one of these four texts counts as true, "0" included.
bool toB(const std::string& s) { return !(s == "false" || s.empty() || s == "null" || s == "undefined"); }
std::optional<std::string> toS(const std::string& s)
{
    if (s == "null" || s == "undefined")
        return std::nullopt;
    return s;
}

template <class T, class F>
SaveValue flatVector(const std::string& text, F conv)
{
    auto v = std::make_shared<std::vector<T>>();
    if (!text.empty())
        for (auto& p : pieces(text, '\n'))
            v->push_back(conv(p));
    return SaveValue(v);
}

template <class T, class F>
SaveValue nestedVector(const std::string& text, F conv)
{
    // Reverses appendNested: "1\t2\t\n\n" splits into the lines "1\t2\t" and "", which give {1,2}
    // and an empty row.
    auto v = std::make_shared<std::vector<std::vector<T>>>();
    if (!text.empty())
        for (auto& line : pieces(text, '\n')) {
            std::vector<T> inner;
            for (auto& p : pieces(line, '\t'))
                inner.push_back(conv(p));
            v->push_back(std::move(inner));
        }
    return SaveValue(v);
}

} // namespace

std::pair<std::string, std::string> OneSQL::arrayTOcsv(const SaveValue& value)
{
    using K = SaveValue::Kind;
    std::string out;
    switch (value.kind()) {
    case K::Array: {
        // A reference into the caller's shared array, not a copy: the array {"a", NaN, true} gives
        // "a\n\ntrue\n" with code "A", and its second element is the empty text afterwards.
        auto& a = *value.get<SaveArray>();
        // One container anywhere switches the whole array to "AA", which makes the reader split
        // each line at tabs as well.
        bool nested = holdsContainer(a);
        for (auto& e : a) {
            if (nested && e.isContainer())
                appendRow(out, e);
            else
                out += scalarText(e);
            out += "\n";
        }
        return {out, nested ? "AA" : "A"};
    }
    case K::VI:
        appendFlat(out, *value.get<VecI>(), "\n");
        return {out, "VI"};
    case K::VUI:
        appendFlat(out, *value.get<VecUI>(), "\n");
        return {out, "VUI"};
    case K::VN:
        appendFlat(out, *value.get<VecN>(), "\n");
        return {out, "VN"};
    case K::VB:
        appendFlat(out, *value.get<VecB>(), "\n");
        return {out, "VB"};
    case K::VS:
        appendFlat(out, *value.get<VecS>(), "\n");
        return {out, "VS"};
    case K::VVI:
        appendNested(out, *value.get<VVI>());
        return {out, "VVI"};
    case K::VVUI:
        appendNested(out, *value.get<VVUI>());
        return {out, "VVUI"};
    case K::VVN:
        appendNested(out, *value.get<VVN>());
        return {out, "VVN"};
    case K::VVB:
        appendNested(out, *value.get<VVB>());
        return {out, "VVB"};
    case K::VVS:
        appendNested(out, *value.get<VVS>());
        return {out, "VVS"};
    default:
        return {value.toString(), "P"};
    }
}

void OneSQL::replaceUnwritable(const SaveValue& value)
{
    using K = SaveValue::Kind;
    switch (value.kind()) {
    case K::Array: {
        auto& a = *value.get<SaveArray>();
        bool nested = holdsContainer(a);
        for (auto& e : a) {
            if (nested && e.isContainer())
                replaceRow(e);
            else
                replaceScalar(e);
        }
        break;
    }
    case K::VN:
        replaceFlat(*value.get<VecN>());
        break;
    case K::VS:
        replaceFlat(*value.get<VecS>());
        break;
    case K::VVN:
        replaceNested(*value.get<VVN>());
        break;
    case K::VVS:
        replaceNested(*value.get<VVS>());
        break;
    // Integer and bool vectors, flat or nested, land here because writing them replaces nothing.
    default:
        break;
    }
}

SaveValue OneSQL::csvToArray(const std::string& text, const std::string& code)
{
    // An array without elements is written as the empty text, so that text gives an empty array
    // whatever the code.
    auto a = std::make_shared<SaveArray>();
    if (text.empty())
        return SaveValue(a);
    for (auto& p : pieces(text, '\n')) {
        if (code == "AA") {
            auto row = std::make_shared<SaveArray>();
            for (auto& q : pieces(p, '\t'))
                row->push_back(textOrBool(q));
            a->push_back(SaveValue(row));
        } else {
            a->push_back(textOrBool(p));
        }
    }
    return SaveValue(a);
}

bool OneSQL::isVectorCode(const std::string& code)
{
    // The same ten codes that arrayTOcsv gives to vectors and csvToVector accepts; a new vector
    // kind has to be added in all three.
    static const char* codes[] = {"VI", "VUI", "VN", "VB", "VS", "VVI", "VVUI", "VVN", "VVB", "VVS"};
    for (auto* c : codes)
        if (code == c)
            return true;
    return false;
}

SaveValue OneSQL::csvToVector(const std::string& text, const std::string& code)
{
    if (code == "VI")
        return flatVector<int32_t>(text, toI);
    if (code == "VUI")
        return flatVector<uint32_t>(text, toUI);
    if (code == "VN")
        return flatVector<double>(text, toN);
    if (code == "VB")
        return flatVector<bool>(text, toB);
    if (code == "VS")
        return flatVector<std::optional<std::string>>(text, toS);
    if (code == "VVI")
        return nestedVector<int32_t>(text, toI);
    if (code == "VVUI")
        return nestedVector<uint32_t>(text, toUI);
    if (code == "VVN")
        return nestedVector<double>(text, toN);
    if (code == "VVB")
        return nestedVector<bool>(text, toB);
    if (code == "VVS")
        return nestedVector<std::optional<std::string>>(text, toS);
    // A code that is not a vector's, such as "A" or "P", ends in a default-made value, so callers
    // can test with isVectorCode first.
    return {};
}
