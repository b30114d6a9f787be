/*
 * Turns the text of an input script into ScriptEvents in file order, or into one message about the
 * first bad line. load reads the file and hands its text to parse, which cuts comments, splits
 * each line into words and lets parseLine fill the event and the running sum of waits. parse
 * itself compares frames, since that needs the line before. Playback walks the list with one
 * index, so it relies on frames that never go back.
 */
#include "platform/runner/InputScript.h"

#include "platform/Files.h"
#include "platform/runner/OptionParser.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace rt {

namespace {
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

// The whole word has to be used up, so "12px" fails. from_chars also reads "inf" and "nan", which
// isfinite turns away. `out` may have changed even when the result is false.
bool number(const std::string& s, double& out)
{
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

struct ActionName {
    const char* name;
    ScriptEvent::Action action;
    int args;
};
constexpr ActionName ACTIONS[] = {
    {"down", ScriptEvent::Action::Down, 2},          {"move", ScriptEvent::Action::Move, 2},
    {"up", ScriptEvent::Action::Up, 2},              {"wait", ScriptEvent::Action::Wait, 1},
    {"deactivate", ScriptEvent::Action::Deactivate, 0}, {"activate", ScriptEvent::Action::Activate, 0},
};

// "" when the line is good, else what is wrong with it.
std::string parseLine(const std::vector<std::string>& w, ScriptEvent& ev, double& waited)
{
    // w[0] exists because parse skips lines without words.
    if (!OptionParser::parseCount(w[0], 1, ev.frame))
        return "'" + w[0] + "' is not a frame number (whole number from 1)";
    if (w.size() < 2)
        return "an action is missing after the frame number";
    const ActionName* a = nullptr;
    for (const auto& cand : ACTIONS)
        if (w[1] == cand.name)
            a = &cand;
    if (!a)
        return "unknown action '" + w[1] + "' (down, move, up, wait, deactivate, activate)";
    ev.action = a->action;
    // The frame and the action are not arguments: "5 down 10 20" has four words and gives 2.
    int given = int(w.size()) - 2;
    if (given != a->args) {
        // Indexed by the argument count of the action, so a new action with three arguments needs
        // another entry here.
        static const char* const forms[] = {"", "MS", "X Y"};
        std::string form = a->args == 0 ? "no arguments" : std::string(forms[a->args]);
        return "'" + w[1] + "' takes " + form + ", got " + std::to_string(given) + " argument" + (given == 1 ? "" : "s");
    }
    if (a->args == 2) {
        if (!number(w[2], ev.x))
            return "'" + w[2] + "' is not a number (X)";
        if (!number(w[3], ev.y))
            return "'" + w[3] + "' is not a number (Y)";
    } else if (a->args == 1) {
        if (!number(w[2], ev.ms) || ev.ms < 0)
            return "'" + w[2] + "' is not a duration in milliseconds (a number from 0)";
        static const std::string bound = std::to_string(std::int64_t(InputScript::MAX_WAIT_MS)) + " ms (ten years)";
        if (ev.ms > InputScript::MAX_WAIT_MS)
            return "'" + w[2] + "' is longer than the longest wait, " + bound;
        // Tested before adding, so `waited` never passes the bound: after waits of 200 and 100
        // thousand million ms, one of 20 more is refused, as 320 is above about 315.6.
        if (waited + ev.ms > InputScript::MAX_WAIT_MS)
            return "this wait makes the script's waits add up to more than " + bound;
        waited += ev.ms;
    }
    return "";
}
} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& fileName, std::string* error)
{
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    uint64_t lastFrame = 0;
    double waited = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cuts at the first "#" even inside a word. The line is already counted, so numbers in
        // messages match the file.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto w = words(line);
        if (w.empty())
            continue;
        ScriptEvent ev;
        ev.line = lineNo;
        std::string err = parseLine(w, ev, waited);
        // Equal frames pass, so several events can share a frame.
        if (err.empty() && ev.frame < lastFrame)
            err = "frame " + std::to_string(ev.frame) + " comes after frame " + std::to_string(lastFrame) +
                  " (frames must not go back)";
        if (!err.empty()) {
            if (error)
                *error = fileName + ":" + std::to_string(lineNo) + ": " + err;
            return std::nullopt;
        }
        lastFrame = ev.frame;
        script.events_.push_back(ev);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error)
{
    std::string text, why;
    if (!Files::readText(path, text, &why)) {
        if (error)
            *error = "the input file: " + why;
        return std::nullopt;
    }
    return parse(text, path, error);
}

} // namespace rt
