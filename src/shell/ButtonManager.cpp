/*
 * Turns press and release callbacks into handler calls made from a frame handler. regist enters a
 * button in the table and hooks it to the click manager; onPress and onRelease look the button up
 * again by its object and set flags; onFrame uses up one flag and calls the handler. The table
 * holds weak references, so a button may be destroyed while registered, and its row is swept out
 * at a later registration or removal. Without a successful _init taps are recorded but no handler
 * runs.
 */
#include "shell/ButtonManager.h"

#include "platform/DisplayObjectContainer.h"
#include "platform/Stage.h"
#include "shell/MyClickManager.h"

#include <algorithm>

ButtonManager::ButtonManager(MyClickManager* myClickManager) : myClickManager_(myClickManager) {}

ButtonManager::~ButtonManager()
{
    if (rt::Stage* s = stage_.get(); s && frameHandler_)
        s->removeFrameHandler(frameHandler_);
}

void ButtonManager::_init(rt::Stage* stage)
{
    // A second call changes nothing, even with another stage, so there is never more than one
    // dispatch per frame. If no stage was found the id stays 0 and _init can be called again.
    if (frameHandler_)
        return;
    rt::Stage* s = stage ? stage : rt::Stage::current();
    if (!s)
        return;
    stage_ = rt::WeakRef<rt::Stage>(s);
    frameHandler_ = s->addFrameHandler([this] { onFrame(); }, *this);
}

ButtonManager::Button* ButtonManager::find(const rt::DisplayObject* b)
{
    if (!b)
        return nullptr;
    for (auto& e : buttons_)
        if (e.mc.get() == b)
            return &e;
    return nullptr;
}

bool ButtonManager::isRegistered(const rt::DisplayObject& b) const
{
    return std::any_of(buttons_.begin(), buttons_.end(), [&](const Button& e) { return e.mc.get() == &b; });
}

void ButtonManager::regist(rt::DisplayObject* buttonMC, Handler event_function, const std::string& mouseEventType,
                           double scale, double meido, int key)
{
    if (!buttonMC || !event_function || !myClickManager_)
        return;
    // Dead rows go first, because find could not match them to anything and they would pile up.
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(), [](const Button& e) { return !e.mc.alive(); }),
                   buttons_.end());
    Button* e = find(buttonMC);
    if (!e) {
        buttons_.emplace_back();
        e = &buttons_.back();
    }
    e->mc = rt::WeakRef<rt::DisplayObject>(buttonMC);
    e->function = std::move(event_function);
    e->mouseEventType = mouseEventType;
    // Registering a known button reuses its row, and a tap still waiting for its frame is dropped
    // with the old handler.
    e->tapFlg = false;
    e->buttonDownFlg = false;
    e->effectScale = scale;
    // The scale at this moment becomes the rest scale that each release restores, so a button
    // should be registered while it is not shrunk.
    e->stdScaleX = buttonMC->scaleX;
    e->stdScaleY = buttonMC->scaleY;
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(buttonMC))
        c->mouseChildren = false;

    // The callbacks hold the button weakly and check the life token before they touch this
    // manager, so one that arrives after either has gone does nothing.
    rt::WeakRef<rt::DisplayObject> w(buttonMC);
    std::weak_ptr<void> life = lifeToken();
    myClickManager_->addEventListenerDownUp(
        *buttonMC,
        [this, w, life](rt::Event& ev) {
            if (!life.expired())
                onPress(w.get(), ev);
        },
        [this, w, life](rt::Event& ev) {
            if (!life.expired())
                onRelease(w.get(), ev);
        });
    if (key != NO_KEY)
        myClickManager_->setKey(*buttonMC, key);
    myClickManager_->setDownMeido(*buttonMC, meido);
}

void ButtonManager::onPress(rt::DisplayObject* b, rt::Event& ev)
{
    Button* e = find(b);
    if (!e)
        return; // unregistered during the 1 ms delay
    // The press scale multiplies the rest scale: a button resting at 2 with a press scale of 0.9
    // shrinks to 1.8. A press scale of 1 leaves it alone.
    if (e->effectScale != 1) {
        b->scaleX = e->stdScaleX * e->effectScale;
        b->scaleY = e->stdScaleY * e->effectScale;
    }
    // A "mouseDown" button counts as tapped at the press; the others only note it, and onRelease
    // completes the tap for "click" alone. With any other type string the handler never runs.
    if (e->mouseEventType == "mouseDown") {
        e->tapFlg = true;
        e->buttonEvent = ev;
    } else {
        e->buttonDownFlg = true;
    }
}

void ButtonManager::onRelease(rt::DisplayObject* b, rt::Event& ev)
{
    Button* e = find(b);
    if (!e)
        return;
    b->scaleX = e->stdScaleX;
    b->scaleY = e->stdScaleY;
    if (e->mouseEventType == "click" && e->buttonDownFlg) {
        e->tapFlg = true;
        e->buttonEvent = ev;
        e->buttonDownFlg = false;
    }
}

void ButtonManager::onFrame()
{
    // Rows are visited in order of registration. If two buttons are tapped before the same frame,
    // the earlier one runs now and the other keeps its flag for the next frame.
    for (auto& e : buttons_) {
        if (!e.tapFlg || !e.mc.alive())
            continue;
        e.tapFlg = false;
        // The handler may register and unregister buttons: nothing of the table is used after it.
        Handler fn = e.function;
        rt::Event ev = e.buttonEvent;
        if (fn)
            fn(ev);
        return;
    }
}

void ButtonManager::removeEventListenerMC(rt::DisplayObject* target)
{
    if (!target)
        return;
    if (myClickManager_)
        myClickManager_->removeEventListener(*target);
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                  [&](const Button& e) { return !e.mc.alive() || e.mc.get() == target; }),
                   buttons_.end());
}

void ButtonManager::removeEventListenerAll(rt::DisplayObject* target)
{
    if (!target)
        return;
    if (myClickManager_)
        myClickManager_->removeEventListenerAll(*target);
    buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                  [&](const Button& e) {
                                      rt::DisplayObject* o = e.mc.get();
                                      if (!o)
                                          return true;
                                      // The walk starts at the parent, so only buttons below the
                                      // target are dropped from the table; the target's own row
                                      // stays. removeEventListenerMC is the one for a single
                                      // button.
                                      for (rt::DisplayObject* p = o->parent(); p; p = p->parent())
                                          if (p == target)
                                              return true;
                                      return false;
                                  }),
                   buttons_.end());
}

int ButtonManager::getKey(const rt::Event& e) const { return myClickManager_ ? myClickManager_->getKey(e) : 0; }
