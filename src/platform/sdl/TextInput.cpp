/*
 * Passes typed text, backspace and paste to the stage's focused field through one shared filter,
 * which drops the edit when the focus is null or not of type Input.
 */
#include "platform/sdl/TextInput.h"

#include "platform/Clipboard.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

namespace rt {

namespace {
TextField* inputFocus(Stage& stage)
{
    TextField* tf = stage.focus();
    return tf && tf->type == TextFieldType::Input ? tf : nullptr;
}
} // namespace

void TextInput::type(Stage& stage, const std::string& text)
{
    if (auto* tf = inputFocus(stage))
        tf->insertText(text);
}

void TextInput::backspace(Stage& stage)
{
    if (auto* tf = inputFocus(stage))
        tf->backspace();
}

void TextInput::paste(Stage& stage)
{
    // The clipboard is read only once a field is found.
    if (auto* tf = inputFocus(stage))
        tf->insertText(Clipboard::getText());
}

} // namespace rt
