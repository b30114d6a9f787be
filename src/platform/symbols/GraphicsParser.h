#pragma once
#include "platform/Graphics.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rt {

// Drawing commands of a symbol file (a JSON array, see assets/symbols/FORMAT.md) into a Graphics.
Graphics parseGraphics(const nlohmann::json& commands, const std::string& where);
// Replays every command of `from` onto `to`, after what `to` already holds.
void appendGraphics(Graphics& to, const Graphics& from);

} // namespace rt
