#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Scripted events for a run, one a line: "FRAME ACTION [ARGS]", frames counted from 1 and never
// going back. Actions: down X Y, move X Y, up X Y (stage units), wait MS (time passes with no
// frames, as while the app is away), deactivate, activate. "#" starts a comment.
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
    // nullopt with `error` as "FILE:LINE: what is wrong" for the first bad line.
    static std::optional<InputScript> parse(const std::string& text, const std::string& fileName, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

} // namespace rt
