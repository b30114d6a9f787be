/*
 * Records the latest press on one stage and answers questions about it. listen() hooks mouse-down
 * and mouse-up; onDown() stores the target, its popup and whether a button was hit, while the
 * release only clears open_. reaches() and isFree() read that record, which stays until the next
 * press replaces it.
 */
#include "shell/StagePress.h"

#include "platform/Stage.h"
#include "shell/PopUp.h"

StagePress::StagePress(IsButton isButton) : isButton_(std::move(isButton)) {}

StagePress::~StagePress() { stopListening(); }

// The walk starts at the object itself and overwrites the match up to the root, so the topmost of
// nested popups wins; null gives null.
PopUp* StagePress::outermostPopUp(const rt::DisplayObject* o)
{
    PopUp* found = nullptr;
    for (; o; o = o->parent())
        if (auto* p = dynamic_cast<PopUp*>(const_cast<rt::DisplayObject*>(o)))
            found = p;
    return found;
}

bool StagePress::isInside(const rt::DisplayObject& o, const rt::DisplayObject& container)
{
    for (const rt::DisplayObject* p = &o; p; p = p->parent())
        if (p == &container)
            return true;
    return false;
}

bool StagePress::listening(const rt::Stage& stage) const { return stage_.get() == &stage; }

void StagePress::listen(rt::Stage& stage)
{
    // Listening twice to one stage would count each press twice in no_.
    if (listening(stage))
        return;
    stopListening();
    stage_ = rt::WeakRef<rt::Stage>(&stage);
    // The stage hears every press last, after whatever it landed on: the press is taken in
    // once the objects on the way up have had it.
    listenerIds_.push_back(stage.addEventListener(
        rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& e) { onDown(e.targetObject()); }, guard_));
    listenerIds_.push_back(
        stage.addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { open_ = false; }, guard_));
}

void StagePress::stopListening()
{
    if (rt::Stage* s = stage_.get())
        for (auto id : listenerIds_)
            s->removeEventListener(id);
    listenerIds_.clear();
    guard_.kill();
    stage_.reset();
}

void StagePress::onDown(const rt::DisplayObject* target)
{
    ++no_;
    open_ = true;
    target_ = rt::WeakRef<rt::DisplayObject>(const_cast<rt::DisplayObject*>(target));
    PopUp* popup = outermostPopUp(target);
    inPopup_ = popup != nullptr;
    popup_ = rt::WeakRef<rt::DisplayObject>(popup);
    onButton_ = false;
    for (const rt::DisplayObject* o = target; o && !onButton_; o = o->parent())
        onButton_ = isButton_ && isButton_(*o);
}

bool StagePress::reaches(const rt::DisplayObject& obj) const
{
    if (!open_ || !inPopup_)
        return true;
    // inPopup_ outlives the popup: once popup_ is empty, nothing is reached until the press ends.
    const rt::DisplayObject* popup = popup_.get();
    return popup && isInside(obj, *popup);
}

bool StagePress::isFree(const rt::DisplayObject& area, std::uint64_t seenNo) const
{
    rt::Stage* s = stage_.get();
    if (!s || area.stage() != s || inPopup_ || onButton_)
        return false;
    // With seenNo 4, a finished tap numbered 5 still counts; asked again with 5, it counts only
    // while held.
    bool current = (open_ && s->pointerDown()) || no_ != seenNo;
    const rt::DisplayObject* t = target_.get();
    return current && t && isInside(*t, area);
}
