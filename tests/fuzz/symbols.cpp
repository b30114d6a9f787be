#include "FuzzTarget.h"

#include "platform/Paths.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

// A symbol file from any bytes: it loads, or fails with the load error that names the file (never
// with another exception), and every symbol it holds can then be built.
NL_FUZZ_TARGET(symbols)
{
    rt::SymbolLibrary lib;
    try {
        lib.loadString(fuzz::text(data, size), "fuzz.json", rt::Paths::asset("symbols"));
    } catch (const rt::LoadError& e) {
        fuzz::require(std::string(e.what()).find("fuzz.json") != std::string::npos, "a load error names the file");
        return 0;
    }
    for (const auto& name : lib.names()) {
        try {
            (void)lib.create(name);
        } catch (const rt::LoadError&) {
        }
    }
    return 0;
}
