#pragma once
#include <functional>
#include <string>

namespace rt {

// Where timelines and the symbol library report faults found while the game runs (an unknown
// frame label, an operation nobody offers). They are reported, never thrown: the clip stays as it
// was. Standard error by default; tests and the shell install their own sink.
class SymbolLog {
public:
    using Sink = std::function<void(const std::string&)>;
    static void error(const std::string& message);
    // Returns the sink that was installed before; an empty sink restores standard error.
    static Sink setSink(Sink sink);
};

} // namespace rt
