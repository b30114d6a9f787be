#pragma once
#include "platform/MovieClip.h"

#include <functional>

namespace rt {
class TextField;
class UIScrollBar;
}

// The consent popup: a backdrop and a dialog with the consent wording in a scrolling text field
// and the buttons to agree and to refuse. A pointer release on a button calls its handler. It is
// shown in front of everything else in the container it was made for, scenes built later
// included, and leaves the container when hidden.
class ConsentPop : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "ConsentPop";

    ConsentPop(rt::DisplayObjectContainer& parentScreen, std::function<void()> agreeCallback,
               std::function<void()> disagreeCallback);

    // Shows the popup as the topmost child of its container (it must already be one of them).
    void show();
    // Hides it and takes it out of its container (freed at the end of the frame).
    void hide();

    rt::DisplayObject* background = nullptr;
    rt::DisplayObjectContainer* pop = nullptr;
    rt::TextField* consentText = nullptr;
    rt::UIScrollBar* scrollBar = nullptr;
    rt::MovieClip* agreeButton = nullptr;
    rt::MovieClip* disagreeButton = nullptr;

private:
    void keepOnTop();

    rt::WeakRef<rt::DisplayObjectContainer> parentScreen_;
    rt::ListenerId frameHandler_ = 0;
    std::function<void()> agreeCallback_;
    std::function<void()> disagreeCallback_;
};
