/*
 * Turns the JSON entries of a symbol's children into property sets, blend modes and makers of text
 * fields. Values are checked while parsing, and each error carries a dotted location that grows
 * with the nesting. Keyed properties are laid over those of an earlier key, while a text entry is
 * parsed once into a fixed description from which its maker builds a new field at each call.
 */
#include "platform/symbols/ChildParts.h"

#include "platform/TextField.h"
#include "platform/symbols/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt::symparts {

using namespace symjson;

namespace {
// Extends the location used in errors: "child" and "tint" give "child.tint".
std::string at(const std::string& where, const std::string& field) { return where + "." + field; }

// Starts from a default transform, so a field left out takes its default and not the value of the
// key before.
ColorTransform parseColorTransform(const json& j, const std::string& where)
{
    allowOnly(object(j, where), {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier", "redOffset",
                                 "greenOffset", "blueOffset", "alphaOffset"},
              where);
    ColorTransform c;
    auto get = [&](const char* f, double& v) {
        if (j.contains(f))
            v = number(j[f], at(where, f));
    };
    get("redMultiplier", c.redMultiplier);
    get("greenMultiplier", c.greenMultiplier);
    get("blueMultiplier", c.blueMultiplier);
    get("alphaMultiplier", c.alphaMultiplier);
    get("redOffset", c.redOffset);
    get("greenOffset", c.greenOffset);
    get("blueOffset", c.blueOffset);
    get("alphaOffset", c.alphaOffset);
    return c;
}

} // namespace

// p arrives as a copy of the base and is overwritten field by field, so whatever j leaves out
// carries over from the key before. Unlike the nested colour objects, j itself is not checked for
// unknown fields here.
ChildProps parseProps(const json& j, ChildProps p, const std::string& where)
{
    auto get = [&](const char* f, double& v) {
        if (j.contains(f))
            v = number(j[f], at(where, f));
    };
    get("x", p.x);
    get("y", p.y);
    // Read before scaleX and scaleY so that those can override one axis: scale 2 with scaleX 3
    // gives 3 across and 2 down.
    if (j.contains("scale"))
        p.scaleX = p.scaleY = number(j["scale"], at(where, "scale"));
    get("scaleX", p.scaleX);
    get("scaleY", p.scaleY);
    get("rotation", p.rotation);
    get("alpha", p.alpha);
    if (j.contains("visible"))
        p.visible = boolean(j["visible"], at(where, "visible"));
    // The three are different ways to write the same p.color, so two at once would have no clear
    // meaning. With none of them, the base colour stays.
    int colourFields = int(j.contains("tint")) + int(j.contains("brightness")) + int(j.contains("colorTransform"));
    if (colourFields > 1)
        fail(where, "give one of tint, brightness and colorTransform");
    if (j.contains("tint")) {
        std::string w = at(where, "tint");
        const json& t = object(j["tint"], w);
        allowOnly(t, {"color", "amount"}, w);
        if (!t.contains("color"))
            fail(w, "tint without color");
        uint32_t rgb = color(t["color"], at(w, "color"));
        double amount = t.contains("amount") ? number(t["amount"], at(w, "amount")) : 1.0;
        ColorTransform c;
        // Blends each channel towards the tint. Colour 0xFF8000 at amount 0.5 gives multipliers of
        // 0.5 and offsets 127.5, 64 and 0, so a white pixel becomes 255, 191.5, 127.5. Amount 1,
        // the default, replaces the colour entirely.
        c.redMultiplier = c.greenMultiplier = c.blueMultiplier = 1 - amount;
        c.redOffset = double((rgb >> 16) & 0xff) * amount;
        c.greenOffset = double((rgb >> 8) & 0xff) * amount;
        c.blueOffset = double(rgb & 0xff) * amount;
        p.color = c;
    } else if (j.contains("brightness")) {
        double b = std::clamp(number(j["brightness"], at(where, "brightness")), -1.0, 1.0);
        ColorTransform c;
        // Positive values fade towards white, negative ones towards black. 0.4 gives multiplier
        // 0.6 and offset 102, so white stays 255 and black rises to 102; -0.4 has the same
        // multiplier without an offset.
        c.redMultiplier = c.greenMultiplier = c.blueMultiplier = 1 - std::abs(b);
        double off = b > 0 ? b * 255 : 0;
        c.redOffset = c.greenOffset = c.blueOffset = off;
        p.color = c;
    } else if (j.contains("colorTransform")) {
        p.color = parseColorTransform(j["colorTransform"], at(where, "colorTransform"));
    }
    return p;
}

namespace {
std::string readTextFile(const std::string& baseDir, const std::string& rel, const std::string& where)
{
    // A text file is one of the symbol folder's own: a path that leaves the folder would let a
    // symbol file read anything on the machine into the game's texts.
    std::filesystem::path relative = std::filesystem::path(rel).lexically_normal();
    // Must come before the next test, which reads the first element of the path.
    if (relative.empty())
        fail(where, "a text file needs a path");
    // Normalising has folded inner ".." parts, so one that climbs out is left at the front:
    // "a/../b.txt" becomes "b.txt" and passes, "a/../../b.txt" becomes "../b.txt" and is refused.
    // Absolute paths have a root and are refused too; joined to baseDir they would replace it.
    if (relative.has_root_path() || *relative.begin() == "..")
        fail(where, "text file '" + rel + "' lies outside the symbol file's folder");
    std::filesystem::path p = std::filesystem::path(baseDir) / relative;
    // Binary mode keeps the bytes as they are, line ends included. An empty file gives an empty
    // text.
    std::ifstream in(p, std::ios::binary);
    if (!in)
        fail(where, "cannot read text file '" + p.string() + "'");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TextAlign parseAlign(const std::string& s, const std::string& where)
{
    if (s == "left")
        return TextAlign::Left;
    if (s == "center")
        return TextAlign::Center;
    if (s == "right")
        return TextAlign::Right;
    // There is no return after this, so fail must not come back.
    fail(where, "align must be left, center or right");
}

TextAutoSize parseAutoSize(const std::string& s, const std::string& where)
{
    if (s == "none")
        return TextAutoSize::None;
    if (s == "left")
        return TextAutoSize::Left;
    if (s == "center")
        return TextAutoSize::Center;
    if (s == "right")
        return TextAutoSize::Right;
    fail(where, "autoSize must be none, left, center or right");
}

// A parsed text entry; the initial values are what a field gets when the entry leaves them out.
struct TextLook {
    std::string text;
    bool html = false;
    TextFormat format;
    double width = 100, height = 100;
    bool wrap = false, multiline = true, selectable = false;
    TextAutoSize autoSize = TextAutoSize::None;
};

TextLook parseText(const json& j, const std::string& baseDir, const std::string& where)
{
    allowOnly(object(j, where), {"text", "file", "html", "font", "size", "color", "bold", "align", "width", "height",
                                 "wrap", "multiline", "autoSize", "leading", "letterSpacing", "selectable"},
              where);
    TextLook t;
    // Checked ahead of the reads below, where the file would otherwise silently replace the text.
    if (j.contains("text") && j.contains("file"))
        fail(where, "give text or file, not both");
    if (j.contains("text"))
        t.text = text(j["text"], at(where, "text"));
    if (j.contains("file"))
        t.text = readTextFile(baseDir, text(j["file"], at(where, "file")), at(where, "file"));
    if (j.contains("html"))
        t.html = boolean(j["html"], at(where, "html"));
    if (j.contains("font"))
        t.format.font = text(j["font"], at(where, "font"));
    if (j.contains("size"))
        t.format.size = number(j["size"], at(where, "size"));
    if (j.contains("color"))
        t.format.color = color(j["color"], at(where, "color"));
    if (j.contains("bold"))
        t.format.bold = boolean(j["bold"], at(where, "bold"));
    if (j.contains("align"))
        t.format.align = parseAlign(text(j["align"], at(where, "align")), at(where, "align"));
    if (j.contains("leading"))
        t.format.leading = number(j["leading"], at(where, "leading"));
    if (j.contains("letterSpacing"))
        t.format.letterSpacing = number(j["letterSpacing"], at(where, "letterSpacing"));
    if (j.contains("width"))
        t.width = number(j["width"], at(where, "width"));
    if (j.contains("height"))
        t.height = number(j["height"], at(where, "height"));
    if (j.contains("wrap"))
        t.wrap = boolean(j["wrap"], at(where, "wrap"));
    if (j.contains("multiline"))
        t.multiline = boolean(j["multiline"], at(where, "multiline"));
    if (j.contains("selectable"))
        t.selectable = boolean(j["selectable"], at(where, "selectable"));
    if (j.contains("autoSize"))
        t.autoSize = parseAutoSize(text(j["autoSize"], at(where, "autoSize")), at(where, "autoSize"));
    return t;
}

} // namespace

BlendMode parseBlendMode(const std::string& s, const std::string& where)
{
    if (s == "normal")
        return BlendMode::Normal;
    if (s == "multiply")
        return BlendMode::Multiply;
    if (s == "add")
        return BlendMode::Add;
    if (s == "screen")
        return BlendMode::Screen;
    fail(where, "blendMode must be normal, multiply, add or screen");
}

std::function<std::unique_ptr<DisplayObject>()> textMaker(const json& j, const std::string& baseDir,
                                                          const std::string& where, TextFormat* format)
{
    // Parsed here and not in the maker, so a faulty entry or an unreadable file shows up before a
    // field is asked for. The description is const and shared, so copies of the maker do not copy
    // the text.
    auto look = std::make_shared<const TextLook>(parseText(j, baseDir, where));
    if (format)
        *format = look->format;
    return [look]() -> std::unique_ptr<DisplayObject> {
        auto tf = std::make_unique<TextField>();
        tf->setDefaultTextFormat(look->format);
        tf->setFieldSize(look->width, look->height);
        tf->setWordWrap(look->wrap);
        tf->multiline = look->multiline;
        tf->selectable = look->selectable;
        tf->setAutoSize(look->autoSize);
        // The content goes in last, once format, size, wrapping and auto size are set. The html
        // flag decides how it is read, whether it came from the entry or from a file.
        if (look->html)
            tf->setHtmlText(look->text);
        else
            tf->setText(look->text);
        return tf;
    };
}

} // namespace rt::symparts
