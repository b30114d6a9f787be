#pragma once
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <functional>
#include <string>

// The blocking full-screen notice of the storage: a light yellow sheet over the visible area with a
// message and at most one button. It takes every tap over the area; only its button reacts.
class StorageErrorScreen : public rt::Sprite {
public:
    static constexpr uint32_t SHEET_COLOR = 0xFAFAD2;
    static constexpr uint32_t BUTTON_COLOR = 0x66CCFF;

    StorageErrorScreen();

    // `message` uses "<br>" for line breaks; an empty label hides the button.
    void show(const std::string& message, const std::string& buttonLabel, std::function<void()> action,
              const rt::Rectangle& area);

    const std::string& message() const { return message_; }
    // The message as set on the text field (wrapped in its font element).
    const std::string& messageHtml() const { return messageHtml_; }
    const rt::TextField& messageField() const { return *messageField_; }
    bool buttonVisible() const { return button_->visible; }
    const std::string& buttonLabel() const { return buttonLabel_; }
    const rt::Sprite& button() const { return *button_; }

private:
    rt::TextField* messageField_;
    rt::Sprite* button_;
    rt::TextField* buttonField_;
    std::string message_, messageHtml_, buttonLabel_;
    std::function<void()> action_;
};
