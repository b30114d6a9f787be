#pragma once
#include <string>

namespace rt {

class Stage;

// Typed and pasted text for the stage's focused input field (nothing happens without one).
struct TextInput {
    static void type(Stage& stage, const std::string& text);
    static void backspace(Stage& stage);
    static void paste(Stage& stage);
};

} // namespace rt
