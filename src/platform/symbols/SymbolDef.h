#pragma once
#include "platform/FontWarmup.h"
#include "platform/Graphics.h"
#include "platform/symbols/Timeline.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// One symbol as read from a file: its timeline (children, keyframes, labels, actions), its own
// drawing, and the names it refers to, which the library checks once the whole batch is read.
struct SymbolDef {
    enum class Kind { Clip, Sprite, Picture };

    std::string name;
    std::string file;
    Kind kind = Kind::Clip;
    std::shared_ptr<const Timeline> timeline;
    Graphics graphics;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    // Pictures only.
    int width = 0;
    int height = 0;
    bool transparent = true;
    uint32_t background = 0; // straight ARGB

    struct Ref {
        std::string name;
        std::string where;
    };
    std::vector<Ref> symbolRefs;
    std::vector<Ref> pictureRefs;
    // The fonts of its text children, each once.
    std::vector<FontWarmup::Font> fonts;
};

} // namespace rt
