#pragma once
#include "platform/Object.h"
#include "platform/symbols/SymbolDef.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class SymbolLibrary;

// Reads one symbol file (already parsed as JSON) into symbol definitions. Children that are
// symbol instances or bitmaps are built through `library` when a timeline needs them.
class SymbolParser {
public:
    SymbolParser(WeakRef<SymbolLibrary> library, std::string source, std::string baseDir);

    std::vector<std::shared_ptr<SymbolDef>> parse(const nlohmann::json& root);
    // Names the file declares as drawn by code: name -> "picture" or "symbol".
    const std::map<std::string, std::string>& fromCode() const { return fromCode_; }

private:
    std::shared_ptr<SymbolDef> parseSymbol(const std::string& name, const nlohmann::json& j);

    WeakRef<SymbolLibrary> library_;
    std::string source_;
    std::string baseDir_;
    std::map<std::string, std::string> fromCode_;
};

} // namespace rt
