/*
 * Builds the consent dialog from its library symbol, connects the two buttons to the callbacks and
 * holds the dialog in front while it is up. The constructor leaves it hidden and adds it to no
 * container; the caller does that before show, which starts a check on each frame that hide ends.
 * A button press only runs its callback, so hiding the popup is up to that callback.
 */
#include "ads/ConsentPop.h"

#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/UIScrollBar.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

ConsentPop::ConsentPop(rt::DisplayObjectContainer& parentScreen, std::function<void()> agreeCallback,
                       std::function<void()> disagreeCallback)
    : parentScreen_(&parentScreen), agreeCallback_(std::move(agreeCallback)),
      disagreeCallback_(std::move(disagreeCallback))
{
    name = SYMBOL;
    rt::SymbolLibrary::instance().populate(*this, SYMBOL);
    background = &rt::child<rt::DisplayObject>(*this, "background");
    pop = &rt::child<rt::DisplayObjectContainer>(*this, "pop");
    consentText = &rt::child<rt::TextField>(*this, "pop.consent_text");
    scrollBar = &rt::child<rt::UIScrollBar>(*this, "pop.scroll_bar");
    agreeButton = &rt::child<rt::MovieClip>(*this, "pop.agreeButton");
    disagreeButton = &rt::child<rt::MovieClip>(*this, "pop.disagreeButton");
    // A handler may hide the popup: run copies.
    agreeButton->addEventListener(
        rt::MouseEvent::MOUSE_UP,
        [this](rt::Event&) {
            // An empty callback makes the press do nothing.
            if (auto fn = agreeCallback_)
                fn();
        },
        *this);
    disagreeButton->addEventListener(
        rt::MouseEvent::MOUSE_UP,
        [this](rt::Event&) {
            if (auto fn = disagreeCallback_)
                fn();
        },
        *this);
    // The two parts are hidden, not the clip itself, so show and hide must switch both.
    pop->visible = false;
    background->visible = false;
}

void ConsentPop::show()
{
    pop->visible = true;
    background->visible = true;
    keepOnTop();
    // A scene built while the popup is up is added above it: the popup stays in front until it is
    // answered.
    if (auto* s = rt::Stage::current(); s && !frameHandler_)
        frameHandler_ = s->addFrameHandler([this] { keepOnTop(); }, *this);
}

void ConsentPop::keepOnTop()
{
    // The index is set only when another child is on top, so on most frames this is just a
    // comparison. In a container of five children the popup belongs at index 4.
    if (auto* parent = parentScreen_.get(); parent && this->parent() == parent &&
                                             parent->getChildIndex(*this) != parent->numChildren() - 1)
        parent->setChildIndex(*this, parent->numChildren() - 1);
}

void ConsentPop::hide()
{
    if (auto* s = rt::Stage::current(); s && frameHandler_)
        s->removeFrameHandler(frameHandler_);
    // The zero lets a later show register the handler again.
    frameHandler_ = 0;
    pop->visible = false;
    background->visible = false;
    if (parent())
        removeAndBury();
}
