/*
 * Sends messages to one process-wide sink, held in a function-local static so that it exists
 * before its first use during start-up.
 */
#include "platform/symbols/SymbolLog.h"

#include <iostream>

namespace rt {

namespace {
SymbolLog::Sink& sink()
{
    static SymbolLog::Sink s;
    return s;
}
} // namespace

void SymbolLog::error(const std::string& message)
{
    if (auto& s = sink())
        s(message);
    else
        std::cerr << "[symbols] " << message << '\n';
}

SymbolLog::Sink SymbolLog::setSink(Sink s)
{
    Sink before = std::move(sink());
    sink() = std::move(s);
    return before;
}

} // namespace rt
