#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Scripted events for a run, one a line: "FRAME ACTION [ARGS]", frames counted from 1 and never
// going back. Actions: down X Y, move X Y, up X Y (stage units), wait MS (time passes with no
// frames, as while the app is away), deactivate, activate. "#" starts a comment. The waits of a
// script add up to at most MAX_WAIT_MS.
struct ScriptEvent {
    enum class Action { Down, Move, Up, Wait, Deactivate, Activate };
    uint64_t frame = 0;
    Action action = Action::Down;
    double x = 0;
    double y = 0;
    double ms = 0;
    int line = 0;
};

class InputScript {
public:
    // Ten years: far beyond any absence a run plays, and far below what the clocks and the audio
    // count in 64-bit samples without overflow.
    static constexpr double MAX_WAIT_MS = 10 * 365.25 * 24 * 60 * 60 * 1000;

    // nullopt with `error` as "FILE:LINE: what is wrong" for the first bad line.
    static std::optional<InputScript> parse(const std::string& text, const std::string& fileName, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

} // namespace rt
