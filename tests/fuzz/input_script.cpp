#include "FuzzTarget.h"

#include "platform/runner/InputScript.h"

// An input script (the runner's --input file) either reads or names the file and line at fault;
// the events it reads never go back in frames, and its waits add up to no more than the clocks take.
NL_FUZZ_TARGET(input_script)
{
    std::string error;
    auto script = rt::InputScript::parse(fuzz::text(data, size), "input.txt", &error);
    if (!script) {
        fuzz::require(error.rfind("input.txt:", 0) == 0, "an error names the file and line");
        return 0;
    }
    uint64_t last = 0;
    double waited = 0;
    for (const auto& e : script->events()) {
        fuzz::require(e.frame >= 1 && e.frame >= last, "frames count from 1 and never go back");
        fuzz::require(e.ms >= 0, "waits are not negative");
        waited += e.ms;
        last = e.frame;
    }
    fuzz::require(waited <= rt::InputScript::MAX_WAIT_MS, "the waits add up to MAX_WAIT_MS at most");
    return 0;
}
