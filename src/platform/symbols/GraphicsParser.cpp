/*
 * Builds a Graphics from a JSON array of drawing commands, in array order. parseGraphics hands
 * each entry to parseCommand, which picks the command by the key it finds and passes path strings
 * on to parsePath. Number lists go through one length check, so the drawing calls can index them
 * directly, and errors name the position of the command in the array.
 */
#include "platform/symbols/GraphicsParser.h"

#include "platform/symbols/JsonFields.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

namespace rt {

using namespace symjson;

namespace {
// counts holds the lengths allowed, not a range: {2, 3, 5} refuses four values.
std::vector<double> numbers(const json& j, const std::string& where, std::initializer_list<size_t> counts)
{
    array(j, where);
    bool fits = false;
    for (size_t n : counts)
        fits = fits || j.size() == n;
    if (!fits)
        fail(where, "wrong number of values: " + j.dump());
    std::vector<double> v;
    for (auto& e : j)
        v.push_back(number(e, where));
    return v;
}

// Absolute SVG-like path data: M x y, L x y, Q cx cy x y, C c1x c1y c2x c2y x y, Z.
void parsePath(const std::string& d, Graphics& g, const std::string& where)
{
    std::string s = d;
    // Commas and spaces separate alike. The change is made on a copy, so errors can quote the path
    // as written.
    for (char& c : s)
        if (c == ',')
            c = ' ';
    std::istringstream in(s);
    auto read = [&](int n) {
        std::vector<double> v(static_cast<size_t>(n), 0.0);
        for (auto& x : v)
            if (!(in >> x))
                fail(where, "path: missing number in \"" + d + "\"");
        return v;
    };
    // The start of the current subpath, where Z returns to.
    double startX = 0, startY = 0;
    bool open = false;
    char cmd = 0;
    // Skipping white space first lets a path with trailing blanks end here instead of failing on a
    // missing number.
    while (in >> std::ws && !in.eof()) {
        int peek = in.peek();
        // A letter starts a new command; anything else repeats the last one with more numbers. "M
        // 0 0 10 0 10 10 Z" moves to 0,0, draws lines to 10,0 and 10,10, and closes back to 0,0. Z
        // takes no numbers, so one after it is an error; without that test the loop would never
        // consume it.
        if (std::isalpha(peek)) {
            cmd = char(in.get());
        } else if (cmd == 0 || cmd == 'Z') {
            fail(where, "path: number without a command in \"" + d + "\"");
        }
        switch (cmd) {
        case 'M': {
            auto v = read(2);
            g.moveTo(v[0], v[1]);
            startX = v[0];
            startY = v[1];
            open = true;
            cmd = 'L'; // numbers after a move continue as lines
            break;
        }
        case 'L': {
            auto v = read(2);
            g.lineTo(v[0], v[1]);
            break;
        }
        case 'Q': {
            auto v = read(4);
            g.curveTo(v[0], v[1], v[2], v[3]);
            break;
        }
        case 'C': {
            auto v = read(6);
            g.cubicCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
        case 'Z':
            // A Z before the first M has no start to return to and draws nothing.
            if (open)
                g.lineTo(startX, startY);
            break;
        // Lower-case letters end here as well, since relative commands are not supported.
        default:
            fail(where, std::string("path: unknown command '") + cmd + "' in \"" + d + "\"");
        }
    }
}

void parseCommand(const json& c, Graphics& g, const std::string& where)
{
    // The string "endFill" and an object with that key mean the same.
    if (c.is_string() && c.get<std::string>() == "endFill") {
        g.endFill();
        return;
    }
    object(c, where);
    // The first key found in this chain decides the command, and allowOnly then refuses the keys
    // of another one: an entry with both fill and line fails as a fill with an unknown field.
    if (c.contains("fill")) {
        allowOnly(c, {"fill", "alpha"}, where);
        g.beginFill(color(c["fill"], where + ".fill"), c.contains("alpha") ? number(c["alpha"], where + ".alpha") : 1.0);
    } else if (c.contains("line")) {
        allowOnly(c, {"line", "color", "alpha"}, where);
        const json& t = c["line"];
        if (t.is_string() && t.get<std::string>() == "none") {
            g.lineStyle();
            return;
        }
        g.lineStyle(number(t, where + ".line"), c.contains("color") ? color(c["color"], where + ".color") : 0,
                    c.contains("alpha") ? number(c["alpha"], where + ".alpha") : 1.0);
    } else if (c.contains("gradient")) {
        allowOnly(c, {"gradient", "colors", "alphas", "ratios", "box"}, where);
        const std::string& type = text(c["gradient"], where + ".gradient");
        if (type != "linear" && type != "radial")
            fail(where, "gradient must be \"linear\" or \"radial\"");
        if (!c.contains("colors"))
            fail(where, "gradient without colors");
        std::vector<uint32_t> colors;
        for (auto& e : array(c["colors"], where + ".colors"))
            colors.push_back(color(e, where + ".colors"));
        // Also keeps the even spacing below from dividing by zero.
        if (colors.size() < 2)
            fail(where, "a gradient needs two colours or more");
        std::vector<double> alphas(colors.size(), 1.0), ratios;
        if (c.contains("alphas"))
            alphas = numbers(c["alphas"], where + ".alphas", {colors.size()});
        if (c.contains("ratios"))
            ratios = numbers(c["ratios"], where + ".ratios", {colors.size()});
        else
            for (size_t i = 0; i < colors.size(); ++i)
                ratios.push_back(255.0 * double(i) / double(colors.size() - 1));
        if (!c.contains("box"))
            fail(where, "gradient without box [width, height, rotation, x, y]");
        // Width and height are required, the rotation is optional, and x and y come as a pair, so
        // four values are refused. The rotation is written in degrees and turned into radians: 90
        // becomes about 1.571.
        auto b = numbers(c["box"], where + ".box", {2, 3, 5});
        double rot = b.size() > 2 ? b[2] * std::numbers::pi / 180.0 : 0;
        Matrix m = Graphics::gradientBox(b[0], b[1], rot, b.size() > 3 ? b[3] : 0, b.size() > 4 ? b[4] : 0);
        g.beginGradientFill(type == "linear" ? GradientType::Linear : GradientType::Radial, std::move(colors),
                            std::move(alphas), std::move(ratios), m);
    } else if (c.contains("endFill")) {
        allowOnly(c, {"endFill"}, where);
        g.endFill();
    } else if (c.contains("path")) {
        allowOnly(c, {"path"}, where);
        parsePath(text(c["path"], where + ".path"), g, where);
    } else {
        // Refuses an empty object too, before its first key is read below.
        if (c.size() != 1)
            fail(where, "expected one drawing command, found " + c.dump());
        const std::string& op = c.begin().key();
        const json& a = c.begin().value();
        std::string w = where + "." + op;
        if (op == "moveTo") {
            auto v = numbers(a, w, {2});
            g.moveTo(v[0], v[1]);
        } else if (op == "lineTo") {
            auto v = numbers(a, w, {2});
            g.lineTo(v[0], v[1]);
        } else if (op == "curveTo") {
            auto v = numbers(a, w, {4});
            g.curveTo(v[0], v[1], v[2], v[3]);
        } else if (op == "cubicTo") {
            auto v = numbers(a, w, {6});
            g.cubicCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (op == "rect") {
            auto v = numbers(a, w, {4});
            g.drawRect(v[0], v[1], v[2], v[3]);
        } else if (op == "roundRect") {
            auto v = numbers(a, w, {5, 6});
            // Without a sixth value, -1 is passed in its place.
            g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v.size() > 5 ? v[5] : -1);
        } else if (op == "circle") {
            auto v = numbers(a, w, {3});
            g.drawCircle(v[0], v[1], v[2]);
        } else if (op == "ellipse") {
            auto v = numbers(a, w, {4});
            g.drawEllipse(v[0], v[1], v[2], v[3]);
        } else {
            fail(where, "unknown drawing command '" + op + "'");
        }
    }
}
} // namespace

Graphics parseGraphics(const json& commands, const std::string& where)
{
    Graphics g;
    array(commands, where);
    // The index goes into the location, so an error in the third command is reported under "[2]".
    for (size_t i = 0; i < commands.size(); ++i)
        parseCommand(commands[i], g, where + "[" + std::to_string(i) + "]");
    // Kept for the library's life and shared by every instance.
    g.shrinkToFit();
    return g;
}

void appendGraphics(Graphics& to, const Graphics& from) { to.append(from); }

} // namespace rt
