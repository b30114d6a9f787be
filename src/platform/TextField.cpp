/*
 * Holds a field's text both as a plain string and as styled runs, and measures it through a layout
 * built on demand. Changes to text, format, size, wrapping or auto-size go through changed(),
 * which drops the cached layout, so the next measurement builds a new one. Typing edits the plain
 * string and passes it to setText, which leaves a single run without styles of its own. Scrolling
 * leaves the layout alone and only depends on its height.
 */
#include "platform/TextField.h"

#include "platform/ContentVersion.h"
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt {

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::changed()
{
    version_ = nextContentVersion();
    layout_.reset();
}

void TextField::setText(const std::string& t)
{
    // Equal text can still need work: several runs, or one with its own size or colour, are
    // flattened into one plain run.
    if (t == text_ && runs_.size() == 1 && !runs_[0].size && !runs_[0].color)
        return;
    text_ = t;
    runs_.clear();
    runs_.push_back({t, {}, {}, {}});
    changed();
}

void TextField::appendText(const std::string& t) { setText(text_ + t); }

namespace {
// Returns the value after `key=`, quoted or bare, and an empty string when the key is absent. A
// bare value ends at a space or '>', a quoted one at its matching quote or, without one, at the
// end of the tag.
std::string attr(const std::string& tag, const std::string& key)
{
    auto p = tag.find(key + "=");
    if (p == std::string::npos)
        return {};
    p += key.size() + 1;
    char q = p < tag.size() ? tag[p] : 0;
    if (q == '"' || q == '\'') {
        auto e = tag.find(q, p + 1);
        return tag.substr(p + 1, e == std::string::npos ? std::string::npos : e - p - 1);
    }
    auto e = tag.find_first_of(" >", p);
    return tag.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

// Works in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. Entities outside
// the table stay as written.
std::string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            static const std::pair<const char*, char> ents[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool hit = false;
            for (auto& [name, ch] : ents) {
                size_t n = std::char_traits<char>::length(name);
                if (s.compare(i, n, name) == 0) {
                    out += ch;
                    // The loop's own ++i steps over the last character of the entity.
                    i += n - 1;
                    hit = true;
                    break;
                }
            }
            if (hit)
                continue;
        }
        out += s[i];
    }
    return out;
}
} // namespace

void TextField::setHtmlText(const std::string& html)
{
    runs_.clear();
    text_.clear();
    struct Style {
        std::optional<double> size;
        std::optional<uint32_t> color;
        std::optional<bool> bold;
    };
    // The bottom entry is the unstyled base and is never popped, so stack.back() is valid
    // throughout.
    std::vector<Style> stack{{}};
    std::string pending;
    // Turns the collected text into a run with the style on top of the stack, so it has to be
    // called before that stack changes.
    auto flush = [&] {
        if (pending.empty())
            return;
        // Decoded only after the tags were split off, so an escaped "&lt;b&gt;" ends up as visible
        // text and not as a tag.
        std::string t = unescape(pending);
        text_ += t;
        runs_.push_back({t, stack.back().size, stack.back().color, stack.back().bold});
        pending.clear();
    };
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        auto end = html.find('>', i);
        // A '<' that is never closed is kept as text, with everything after it.
        if (end == std::string::npos) {
            pending += html.substr(i);
            break;
        }
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        std::string lower;
        for (char c : tag)
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "br" || lower == "br/" || lower == "br /") {
            // No flush here: the line break stays inside the current run.
            pending += '\n';
        } else if (lower.rfind("font", 0) == 0 || lower == "b") {
            flush();
            // Starts from a copy of the enclosing style, so a <b> inside <font size="20"> is bold
            // and still 20.
            Style s = stack.back();
            if (lower == "b")
                s.bold = true;
            std::string size = attr(tag, "size");
            if (!size.empty())
                s.size = std::atof(size.c_str());
            std::string color = attr(tag, "color");
            if (!color.empty()) {
                if (color[0] == '#')
                    color = color.substr(1);
                s.color = uint32_t(std::strtoul(color.c_str(), nullptr, 16));
            }
            stack.push_back(s);
        } else if (lower == "/font" || lower == "/b") {
            flush();
            // A surplus closing tag leaves the base style in place.
            if (stack.size() > 1)
                stack.pop_back();
        } else if (lower == "/p" || lower == "p" || lower.rfind("p ", 0) == 0) {
            // Paragraphs carry no style of their own here.
        }
    }
    flush();
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f)
{
    format_ = f;
    changed();
}

// Unlike setDefaultTextFormat, this also removes the size, colour and bold that single runs carry.
void TextField::setTextFormat(const TextFormat& f)
{
    format_ = f;
    for (auto& r : runs_) {
        r.size.reset();
        r.color.reset();
        r.bold.reset();
    }
    changed();
}

void TextField::setColor(uint32_t rgb)
{
    format_.color = rgb;
    for (auto& r : runs_)
        r.color.reset();
    changed();
}

void TextField::setFieldSize(double w, double h)
{
    width_ = w;
    height_ = h;
    changed();
}

void TextField::setWordWrap(bool w)
{
    wordWrap_ = w;
    changed();
}

void TextField::setAutoSize(TextAutoSize a)
{
    autoSize_ = a;
    changed();
}

void TextField::insertText(const std::string& t)
{
    if (type != TextFieldType::Input)
        return;
    std::string add;
    for (char c : t) {
        if (!multiline && (c == '\n' || c == '\r'))
            continue;
        // Only ASCII bytes are checked against the permitted set; the bytes of longer UTF-8
        // characters pass through.
        if (!restrict.empty() && static_cast<unsigned char>(c) < 0x80 && restrict.find(c) == std::string::npos)
            continue;
        add += c;
    }
    std::string next = text_ + add;
    if (maxChars > 0) {
        // Count UTF-8 code points, not bytes.
        size_t count = 0, cut = next.size();
        for (size_t i = 0; i < next.size(); ++i) {
            // Only bytes that begin a character count, so the cut never splits one. With maxChars
            // 3, "añbc" has its fourth character at byte 4 and is cut there to "añb".
            if ((static_cast<unsigned char>(next[i]) & 0xC0) != 0x80) {
                if (count == size_t(maxChars)) {
                    cut = i;
                    break;
                }
                ++count;
            }
        }
        next = next.substr(0, cut);
    }
    setText(next);
    dispatchEvent(Event::CHANGE);
}

void TextField::backspace()
{
    if (type != TextFieldType::Input || text_.empty())
        return;
    size_t i = text_.size() - 1;
    // Steps back over UTF-8 continuation bytes, so the whole last character goes.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;
    setText(text_.substr(0, i));
    dispatchEvent(Event::CHANGE);
}

} // namespace rt

namespace rt {

TextLayout* TextField::layout() const
{
    // Don't hold the returned pointer across a change to the field, as changed() resets the
    // layout.
    if (!layout_)
        layout_ = TextLayout::build(*this);
    return layout_.get();
}

double TextField::maxScrollY() const
{
    // A field that sizes itself to its text has nothing to scroll.
    if (autoSize_ != TextAutoSize::None)
        return 0;
    return std::max(0.0, textHeight() + 2 * GUTTER - height_);
}

// Clamped on reading too, because the text may have become shorter since scrollY_ was stored.
double TextField::scrollY() const { return std::clamp(scrollY_, 0.0, maxScrollY()); }

void TextField::setScrollY(double y)
{
    double before = scrollY();
    // NaN and infinities go to the top; std::clamp would let a NaN through.
    scrollY_ = std::isfinite(y) ? std::clamp(y, 0.0, maxScrollY()) : 0.0;
    if (scrollY_ != before)
        dispatchEvent(Event::SCROLL);
}

double TextField::textWidth() const { return layout()->textWidth(); }
double TextField::textHeight() const { return layout()->textHeight(); }
int TextField::numLines() const { return layout()->numLines(); }

Rectangle TextField::contentBounds() const
{
    double w = width_, h = height_;
    // Without wrapping, the box follows the text and the alignment sets its left edge: for a field
    // 100 wide and a box 60 wide, Center starts at 20 and Right at 40. A box 140 wide starts at
    // -20 when centred, spilling evenly over both sides. With wrapping, the field's width stays
    // and only the height follows the text.
    double tw = textWidth() + 2 * GUTTER, th = textHeight() + 2 * GUTTER;
    switch (autoSize_) {
    case TextAutoSize::None:
        return {0, 0, w, h};
    case TextAutoSize::Left:
        return {0, 0, wordWrap_ ? w : tw, th};
    case TextAutoSize::Center:
        return {wordWrap_ ? 0 : (w - tw) / 2, 0, wordWrap_ ? w : tw, th};
    case TextAutoSize::Right:
        return {wordWrap_ ? 0 : w - tw, 0, wordWrap_ ? w : tw, th};
    }
    return {0, 0, w, h};
}

} // namespace rt
