#pragma once
#include "platform/symbols/Timeline.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace rt {

class DisplayObject;
struct TextFormat;

namespace symparts {

// The keyed properties of a child or keyframe, over `base` (the key before, or the defaults).
ChildProps parseProps(const nlohmann::json& j, ChildProps base, const std::string& where);
BlendMode parseBlendMode(const std::string& s, const std::string& where);
// What builds the text field a "text" entry describes; a text file it names is read now,
// relative to `baseDir`.
// `format`, when given, receives the field's format.
std::function<std::unique_ptr<DisplayObject>()> textMaker(const nlohmann::json& j, const std::string& baseDir,
                                                          const std::string& where, TextFormat* format = nullptr);

} // namespace symparts
} // namespace rt
