/*
 * Keeps a list of registered options and applies a command line to it by calling their setters.
 * parse goes through the arguments left to right, looks each name up with find and stops at the
 * first problem; usage prints the same list as aligned help. Both go through find, so an option
 * that was registered again behaves and shows as its latest version.
 */
#include "platform/runner/OptionParser.h"

#include <algorithm>
#include <charconv>

namespace rt {

void OptionParser::addFlag(std::string name, std::string help, std::function<void()> set)
{
    options_.push_back({std::move(name), "", std::move(help), std::move(set), {}});
}

void OptionParser::addValue(std::string name, std::string valueName, std::string help, Setter set)
{
    options_.push_back({std::move(name), std::move(valueName), std::move(help), {}, std::move(set)});
}

// The pointer leads into options_, so adding another option can invalidate it.
const OptionParser::Option* OptionParser::find(const std::string& name) const
{
    // The latest registration wins, so a feature can take over a name.
    for (auto it = options_.rbegin(); it != options_.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

std::string OptionParser::parse(const std::vector<std::string>& args) const
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" and short forms such as "-h" end here too.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
            return "unexpected argument '" + arg + "'";
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        // Splits at the first "=", so "--input=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Option* o = find(name);
        if (!o)
            return "unknown option '" + name + "'";
        if (o->valueName.empty()) {
            if (inlineValue)
                return name + " takes no value";
            o->flag();
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size())
                return name + " needs a value (" + o->valueName + ")";
            // The next argument is taken whatever it looks like: "--input --headless" names a file
            // "--headless". Moving i keeps it from being read as an option.
            value = args[++i];
        }
        // Setters run as the arguments are read, so those before a failing one have already taken
        // effect.
        if (std::string err = o->value(value); !err.empty())
            return name + ": " + err;
    }
    return "";
}

std::string OptionParser::usage(const std::string& program) const
{
    std::vector<std::pair<std::string, std::string>> lines;
    size_t width = 0;
    for (const auto& o : options_) {
        if (find(o.name) != &o)
            continue;
        std::string left = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        width = std::max(width, left.size());
        lines.emplace_back(left, o.help);
    }
    std::string s = "Usage: " + program + " [options]\n\nOptions:\n";
    // Pads to the widest entry plus two: with a width of 21, "--frames N" (10) gets 13 spaces.
    for (const auto& [left, help] : lines)
        s += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
    return s;
}

bool OptionParser::parseCount(const std::string& text, uint64_t min, uint64_t& out)
{
    // The digit test refuses signs, spaces and an empty text; from_chars then catches values
    // beyond 64 bits. `out` keeps its old value on failure.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min)
        return false;
    out = v;
    return true;
}

} // namespace rt
