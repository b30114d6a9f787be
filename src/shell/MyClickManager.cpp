/*
 * Turns the platform's mouse events on a display object into registered callbacks. The first
 * callback registered for an object attaches the mouse listeners, and later kinds fill further
 * slots of the same record. A press sets down_flg and a release, a roll-out or downCancel clears
 * it, so a click needs both halves on one object, while an up callback needs only the release.
 * Callbacks go out through later(), except the move callback, which the frame handler calls
 * directly. Records hold their object weakly, so a record can outlive it until the list is next
 * cleaned.
 */
#include "shell/MyClickManager.h"

#include "platform/DisplayObjectContainer.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "shell/ClipControl.h"
#include "shell/IFScene.h"
#include "shell/IntConv.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "shell/PopUp.h"

#include <algorithm>

// Slots 1 to 5 hold the callbacks for press, release or click, move, out and over. The flag beside
// a slot, not the function in it, marks it as taken, so even an empty callback blocks a later one
// of that kind.
struct MyClickManager::MyClick {
    int down_flg = 0;
    // Lightness while pressed; defMeido is the one put back afterwards. Both are in the scale of
    // MyFuncs::getLightness, where 0 leaves the colours alone.
    double meido = 0;
    double defMeido = 0;
    // While false, new presses are ignored and releases call nothing, but a release still ends a
    // press already under way and restores the look.
    bool clickFlg = true;
    int downEventFlg = 0;
    Callback setFunc1, setFunc2, setFunc3, setFunc4, setFunc5;
    bool func1Flg = false, func2Flg = false, func3Flg = false, func4Flg = false, func5Flg = false;
    int downFrameNextFlg = 0;
    rt::WeakRef<rt::DisplayObject> obj;
    int key = 0;
    int key_sub = 0;
    // Keeps applyMeido away from the object's colours. Once set it stays for the life of the
    // record; strip does not reset it.
    bool meido_change_ng = false;
    // Copy of the press event, which pollMove updates and passes to every move callback. Its
    // target is kept separately as a weak reference, because the object pressed may die while the
    // pointer is held.
    rt::Event back_e;
    rt::WeakRef<rt::EventDispatcher> back_target;
    int back_eX = 0;
    int back_eY = 0;

    // Which kind registered the click-or-up callback, and whether a press kind is in force.
    bool pressKind = false;
    // Lets the release callback run without a press having been seen on this object.
    bool upKind = false;
    // A press kind with a release half (click, click2, down-up): the object is a button.
    bool button = false;
    // Roll-over and roll-out are worked out from the bubbling over/out events so that a
    // container hears them for the pointer entering or leaving its whole subtree.
    bool inside = false;
    bool listening = false;
    std::vector<rt::ListenerId> listenerIds;
    rt::LifeGuard guard;
    // 0 means no poll is running. moveStage remembers the stage that issued the id, since the
    // object may be elsewhere by the time the handler is removed.
    rt::ListenerId moveHandler = 0;
    rt::WeakRef<rt::Stage> moveStage;
};

MyClickManager::MyClickManager(double commonDownMeido)
    : commonDownMeido_(commonDownMeido), stagePress_([this](const rt::DisplayObject& o) { return isButton(o); })
{
}

MyClickManager::~MyClickManager()
{
    // The listeners capture this manager and the objects may live longer than it does, so they
    // must come off here.
    for (auto& r : myClickArr_)
        strip(*r);
}

// An object not yet placed on a stage falls back to the current one. The result can still be null,
// and callers check for it.
rt::Stage* MyClickManager::stageOf(const rt::DisplayObject& o)
{
    if (rt::Stage* s = o.stage())
        return s;
    return rt::Stage::current();
}

void MyClickManager::purgeDead()
{
    myClickArr_.erase(std::remove_if(myClickArr_.begin(), myClickArr_.end(),
                                     [](const RecordPtr& r) { return !r->obj.alive(); }),
                      myClickArr_.end());
}

MyClickManager::RecordPtr MyClickManager::findRecord(const rt::DisplayObject* obj) const
{
    // Without this test a null argument would match the first record whose object has died.
    if (!obj)
        return nullptr;
    for (auto& r : myClickArr_)
        if (r->obj.get() == obj)
            return r;
    return nullptr;
}

// Finds or creates the record. Creating one attaches no listeners; that waits until a callback is
// registered.
MyClickManager::RecordPtr MyClickManager::record(rt::DisplayObject& obj)
{
    if (auto r = findRecord(&obj))
        return r;
    purgeDead();
    // A tap_area that code listens to is a button of its own, no longer its clip's hit area.
    if (obj.name == rt::TAP_AREA)
        rt::useTapAreaAsButton(obj);
    auto r = std::make_shared<MyClick>();
    r->obj = rt::WeakRef<rt::DisplayObject>(&obj);
    // Main and IFScene objects never change lightness on a press.
    r->meido_change_ng = dynamic_cast<Main*>(&obj) != nullptr || dynamic_cast<IFScene*>(&obj) != nullptr;
    myClickArr_.push_back(r);
    return r;
}

// Every registration may call this; listening ensures that the handlers are added once, however
// many kinds the object has.
void MyClickManager::attach(const RecordPtr& r)
{
    if (r->listening)
        return;
    rt::DisplayObject* o = r->obj.get();
    if (!o)
        return;
    r->listening = true;
    if (rt::Stage* s = stageOf(*o))
        stagePress_.listen(*s);
    // The handlers hold the record weakly so that they do not keep it alive. The lock taken for
    // each event keeps it valid until the handler returns, even if it is removed meanwhile.
    std::weak_ptr<MyClick> w = r;
    rt::Owner owner(r->guard);
    auto on = [&](const char* type, void (MyClickManager::*fn)(const RecordPtr&, rt::Event&)) {
        r->listenerIds.push_back(o->addEventListener(
            type,
            [this, w, fn](rt::Event& e) {
                if (auto rec = w.lock())
                    (this->*fn)(rec, e);
            },
            owner));
    };
    on(rt::MouseEvent::MOUSE_DOWN, &MyClickManager::onPress);
    on(rt::MouseEvent::MOUSE_UP, &MyClickManager::onRelease);
    on(rt::MouseEvent::MOUSE_OUT, &MyClickManager::onMouseOut);
    on(rt::MouseEvent::MOUSE_OVER, &MyClickManager::onMouseOver);
}

// Forgets callbacks and listeners but leaves the keys, the lightness values and clickFlg, which
// matters for the record that removeEventListenerAll keeps.
void MyClickManager::strip(MyClick& r)
{
    r.downEventFlg = 0;
    r.downFrameNextFlg = 0;
    r.setFunc1 = r.setFunc2 = r.setFunc3 = r.setFunc4 = r.setFunc5 = nullptr;
    r.func1Flg = r.func2Flg = r.func3Flg = r.func4Flg = r.func5Flg = false;
    r.pressKind = r.upKind = r.button = false;
    stopMovePoll(r);
    if (rt::DisplayObject* o = r.obj.get())
        for (auto id : r.listenerIds)
            o->removeEventListener(id);
    r.listenerIds.clear();
    r.guard.kill();
    r.listening = false;
    r.inside = false;
}

// The callback and the event are copied into the timer, so clearing the slot afterwards does not
// cancel a call already queued.
void MyClickManager::later(const RecordPtr& r, const Callback& fn, const rt::Event& e)
{
    if (!fn)
        return;
    rt::DisplayObject* o = r->obj.get();
    if (!o)
        return;
    // The event's own pointers could dangle by the time the timer fires. They are replaced from
    // these weak references, and a target that died arrives as null.
    rt::WeakRef<rt::DisplayObject> objRef(o);
    rt::WeakRef<rt::EventDispatcher> target(e.target);
    rt::WeakRef<rt::EventDispatcher> current(e.currentTarget);
    // Only leaving the stage cancels the call; an object that was off the stage from the start
    // still gets it.
    bool wasOnStage = o->stage() != nullptr;
    rt::Scheduler::instance().setTimeout(
        [objRef, target, current, wasOnStage, fn, ev = e]() mutable {
            rt::DisplayObject* obj = objRef.get();
            // NOTE: an object that died or was taken off the stage in the meantime hears nothing.
            if (!obj || (wasOnStage && !obj->stage()))
                return;
            ev.target = target.get();
            ev.currentTarget = current.get();
            fn(ev);
        },
        1, *this);
}

// Replaces the colour part of the transform and carries the alpha part over, so a fade in progress
// survives a press. Any other tint on the object is overwritten.
void MyClickManager::applyMeido(MyClick& r, double l)
{
    rt::DisplayObject* o = r.obj.get();
    if (!o || r.meido_change_ng || o->alpha == 0)
        return;
    rt::ColorTransform ct = MyFuncs::getLightness(l);
    ct.alphaMultiplier = o->colorTransform.alphaMultiplier;
    ct.alphaOffset = o->colorTransform.alphaOffset;
    o->colorTransform = ct;
}

void MyClickManager::showFrame(MyClick& r, int frame)
{
    if (rt::DisplayObject* o = r.obj.get())
        ClipControl::goStop(*o, frame);
}

void MyClickManager::onPress(const RecordPtr& r, rt::Event& e)
{
    // With only up, out or over callbacks a press changes nothing, so down_flg stays 0.
    if (!r->pressKind && !r->func3Flg)
        return;
    if (!r->clickFlg)
        return;
    rt::DisplayObject* o = r->obj.get();
    // Outside any popup the owner is null and the press counts. Inside one, it counts only for
    // objects within the outermost popup.
    if (PopUp* owner = StagePress::outermostPopUp(e.targetObject()); owner && o && !StagePress::isInside(*o, *owner))
        return;
    // The press is recorded here as the reference point for pollMove, which compares the pointer
    // with these whole-number coordinates.
    if (r->func3Flg) {
        startMovePoll(r);
        r->back_e = e;
        r->back_target = rt::WeakRef<rt::EventDispatcher>(e.target);
        r->back_eX = toInt32(e.stageX);
        r->back_eY = toInt32(e.stageY);
    }
    r->down_flg = 1;
    applyMeido(*r, r->meido);
    if (r->downFrameNextFlg)
        showFrame(*r, 2);
    if (r->downEventFlg && r->func1Flg)
        later(r, r->setFunc1, e);
}

// Up callbacks are served first and need no press. Everything after that closes a press that
// onPress opened, and does nothing if there was none.
void MyClickManager::onRelease(const RecordPtr& r, rt::Event& e)
{
    if (r->upKind) {
        stopMovePoll(*r);
        if (r->clickFlg && r->func2Flg)
            later(r, r->setFunc2, e);
    }
    if (!r->pressKind && !r->func3Flg)
        return;
    stopMovePoll(*r);
    if (!r->down_flg)
        return;
    r->down_flg = 0;
    applyMeido(*r, r->defMeido);
    if (r->downFrameNextFlg)
        showFrame(*r, 1);
    // The upKind test prevents a second call of setFunc2, for instance when an object has both a
    // down and an up callback. clickFlg is read again because it may have been switched off during
    // the press.
    if (r->func2Flg && !r->upKind && r->clickFlg)
        later(r, r->setFunc2, e);
}

void MyClickManager::onMouseOut(const RecordPtr& r, rt::Event& e)
{
    rt::DisplayObject* o = r->obj.get();
    if (!o)
        return;
    rt::Stage* s = stageOf(*o);
    // With the button held, an out event may only mean that the pointer crossed from one child to
    // another. Walking up from the object now under the pointer tells whether it is still within
    // this one, in which case the press goes on.
    if (s && s->pointerDown()) {
        rt::DisplayObject* under = s->objectUnderPoint(e.stageX, e.stageY);
        for (rt::DisplayObject* p = under; p; p = p->parent())
            if (p == o)
                return; // moved within the object
    }
    r->inside = false;
    rt::Event roll = e;
    roll.type = rt::MouseEvent::ROLL_OUT;
    roll.bubbles = false;
    roll.target = o;
    roll.currentTarget = o;
    onRollOut(r, roll);
}

// Leaving the object abandons the press, so a release afterwards is no click. The out callback
// therefore runs only if a press was under way and a press or release callback is registered too.
void MyClickManager::onRollOut(const RecordPtr& r, rt::Event& e)
{
    stopMovePoll(*r);
    if (!r->down_flg)
        return;
    r->down_flg = 0;
    if (r->func1Flg || r->func2Flg) {
        applyMeido(*r, r->defMeido);
        if (r->func4Flg)
            later(r, r->setFunc4, e);
    }
}

void MyClickManager::onMouseOver(const RecordPtr& r, rt::Event& e)
{
    if (r->inside)
        return;
    // Set before the checks below, so an entry that calls nothing is not tried again until an out
    // event clears the flag.
    r->inside = true;
    rt::DisplayObject* o = r->obj.get();
    if (!o || !r->func5Flg || !stagePress_.reaches(*o))
        return;
    rt::Event roll = e;
    roll.type = rt::MouseEvent::ROLL_OVER;
    roll.bubbles = false;
    roll.target = o;
    roll.currentTarget = o;
    later(r, r->setFunc5, roll);
}

// Each record has at most one frame handler; a second press while it runs keeps the existing one.
void MyClickManager::startMovePoll(const RecordPtr& r)
{
    if (r->moveHandler)
        return;
    rt::DisplayObject* o = r->obj.get();
    rt::Stage* s = o ? stageOf(*o) : nullptr;
    if (!s)
        return;
    std::weak_ptr<MyClick> w = r;
    r->moveStage = rt::WeakRef<rt::Stage>(s);
    r->moveHandler = s->addFrameHandler(
        [this, w] {
            if (auto rec = w.lock())
                pollMove(rec);
        },
        r->guard);
}

void MyClickManager::stopMovePoll(MyClick& r)
{
    if (!r.moveHandler)
        return;
    if (rt::Stage* s = r.moveStage.get())
        s->removeFrameHandler(r.moveHandler);
    r.moveHandler = 0;
    r.moveStage.reset();
}

void MyClickManager::pollMove(const RecordPtr& r)
{
    // The object can die while the pointer is held, and no release would then reach it to end the
    // poll.
    if (!r->obj.alive()) {
        stopMovePoll(*r);
        return;
    }
    if (!r->down_flg || !r->func3Flg)
        return;
    rt::Stage* s = r->moveStage.get();
    if (!s)
        return;
    double px = s->mouseX(), py = s->mouseY();
    // Pressed at (100, 50), a pointer at (103, 50) calls back on each frame, and stops doing so
    // while it is exactly at (100, 50) again.
    if (px == r->back_eX && py == r->back_eY)
        return;
    // The kept position is not updated: once away from the press point this runs every frame.
    if (auto* t = dynamic_cast<rt::DisplayObject*>(r->back_target.get())) {
        rt::Point l = t->globalToLocal({px, py});
        r->back_e.localX = l.x;
        r->back_e.localY = l.y;
    }
    r->back_e.target = r->back_target.get();
    r->back_e.stageX = px;
    r->back_e.stageY = py;
    // A copy, because the callback may remove this listener, and strip would then destroy the
    // function while it runs.
    Callback fn = r->setFunc3;
    if (fn)
        fn(r->back_e);
}

// Click: the callback goes into the release slot and runs when a press ends on the object. If a
// down, up or click callback is already there the new one is ignored, but the pressed lightness is
// reset to the common value either way.
void MyClickManager::addEventListener(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (!r->func1Flg && !r->func2Flg) {
        r->setFunc2 = std::move(func1);
        r->func2Flg = true;
        r->pressKind = true;
        r->button = true;
        attach(r);
    }
    r->meido = commonDownMeido_;
}

// A click that also shows frame 2 while pressed and frame 1 after the release. The frame switching
// is turned on even if the click callback itself is ignored.
void MyClickManager::addEventListener2(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    r->downFrameNextFlg = 1;
    showFrame(*r, 1);
    addEventListener(obj, std::move(func1));
}

// Does not set button, so isButton stays false for an object with only this kind.
void MyClickManager::addEventListenerDown(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (!r->func1Flg && !r->func2Flg) {
        r->setFunc1 = std::move(func1);
        r->func1Flg = true;
        r->downEventFlg = 1;
        r->pressKind = true;
        attach(r);
    }
    r->meido = commonDownMeido_;
}

// Checks the release slot alone, so it can join an existing down callback; added first, it blocks
// a later click or down.
void MyClickManager::addEventListenerUP(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (r->func2Flg)
        return;
    r->setFunc2 = std::move(func1);
    r->func2Flg = true;
    r->upKind = true;
    attach(r);
}

void MyClickManager::addEventListenerDownUp(rt::DisplayObject& obj, Callback func1, Callback func2)
{
    auto r = record(obj);
    if (!r->func1Flg && !r->func2Flg) {
        r->setFunc1 = std::move(func1);
        r->setFunc2 = std::move(func2);
        r->func1Flg = r->func2Flg = true;
        r->downEventFlg = 1;
        r->pressKind = true;
        r->button = true;
        attach(r);
    }
    r->meido = commonDownMeido_;
}

// Also turns off the lightness change for this object, whichever other kinds it has.
void MyClickManager::addEventListenerMove(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (r->func3Flg)
        return;
    r->setFunc3 = std::move(func1);
    r->func3Flg = true;
    r->meido_change_ng = true;
    attach(r);
}

void MyClickManager::addEventListenerOut(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (r->func4Flg)
        return;
    r->setFunc4 = std::move(func1);
    r->func4Flg = true;
    attach(r);
}

void MyClickManager::addEventListenerOver(rt::DisplayObject& obj, Callback func1)
{
    auto r = record(obj);
    if (r->func5Flg)
        return;
    r->setFunc5 = std::move(func1);
    r->func5Flg = true;
    attach(r);
}

// Creates a record if there is none, so keys may be set before any callback is registered.
void MyClickManager::setKey(rt::DisplayObject& obj, int key) { record(obj)->key = key; }
void MyClickManager::setKeySUB(rt::DisplayObject& obj, int key) { record(obj)->key_sub = key; }

// 0 is returned for an object without a record as well as for one whose key was never set.
int MyClickManager::getKey(const rt::Event& e) const
{
    auto r = findRecord(e.targetObject());
    return r ? r->key : 0;
}

int MyClickManager::getKeySUB(const rt::Event& e) const
{
    auto r = findRecord(e.targetObject());
    return r ? r->key_sub : 0;
}

// The release that follows finds no press and makes no click, though an up callback still runs.
// Returns whether there was a press to cancel.
bool MyClickManager::downCancel(rt::DisplayObject& obj)
{
    auto r = findRecord(&obj);
    if (!r || !r->down_flg)
        return false;
    r->down_flg = 0;
    applyMeido(*r, r->defMeido);
    if (r->downFrameNextFlg)
        showFrame(*r, 1);
    return true;
}

// The press flag is not enough: the pointer must also be over the object at this moment.
bool MyClickManager::is_down(rt::DisplayObject& obj) const
{
    auto r = findRecord(&obj);
    if (!r || !r->down_flg)
        return false;
    rt::Stage* s = stageOf(obj);
    return s && obj.hitTestPoint(s->mouseX(), s->mouseY(), true);
}

// Finds the first object still marked as pressed although the pointer is no longer over it, or
// null.
rt::DisplayObject* MyClickManager::searchUpErrorMC() const
{
    for (auto& r : myClickArr_) {
        rt::DisplayObject* o = r->obj.get();
        if (!o || !r->down_flg)
            continue;
        rt::Stage* s = stageOf(*o);
        if (s && !o->hitTestPoint(s->mouseX(), s->mouseY(), true))
            return o;
    }
    return nullptr;
}

void MyClickManager::moveTimerStopAll()
{
    for (auto& r : myClickArr_)
        stopMovePoll(*r);
}

// Drops the whole record, keys and lightness included. The local pointer keeps it alive through
// the erase.
void MyClickManager::removeEventListener(rt::DisplayObject& obj)
{
    auto r = findRecord(&obj);
    if (!r)
        return;
    strip(*r);
    myClickArr_.erase(std::remove(myClickArr_.begin(), myClickArr_.end(), r), myClickArr_.end());
}

// Clears the target and everything beneath it. The target's own record stays in the list without
// callbacks, so its keys and settings survive, while records of its descendants go. Dead objects
// are dropped on the way.
void MyClickManager::removeEventListenerAll(rt::DisplayObject& target)
{
    std::vector<RecordPtr> keep;
    for (auto& r : myClickArr_) {
        rt::DisplayObject* o = r->obj.get();
        if (!o)
            continue;
        if (o == &target) {
            strip(*r);
            keep.push_back(r);
            continue;
        }
        bool below = false;
        for (rt::DisplayObject* p = o->parent(); p; p = p->parent())
            if (p == &target) {
                below = true;
                break;
            }
        if (below)
            strip(*r);
        else
            keep.push_back(r);
    }
    myClickArr_ = std::move(keep);
}

bool MyClickManager::isButton(const rt::DisplayObject& obj) const
{
    auto r = findRecord(&obj);
    return r && r->button && r->clickFlg;
}

// Listens to the area's stage first, so that presses are counted even where no callback was ever
// registered.
bool MyClickManager::isFreePress(const rt::DisplayObject& area, std::uint64_t seenPressNo)
{
    if (rt::Stage* s = area.stage())
        stagePress_.listen(*s);
    return stagePress_.isFree(area, seenPressNo);
}

// True for any record, including one that holds only a key or has had its callbacks stripped.
bool MyClickManager::hitCheck(rt::DisplayObject& obj) const { return findRecord(&obj) != nullptr; }

// Takes effect at once, even during a press. Without a record the value is lost.
void MyClickManager::setDefaultMeido(rt::DisplayObject& obj, double l)
{
    if (auto r = findRecord(&obj)) {
        r->defMeido = l;
        applyMeido(*r, l);
    }
}

// Shows from the next press on. Call it after registering a click or down callback, since those
// reset the value to the common one.
void MyClickManager::setDownMeido(rt::DisplayObject& obj, double l)
{
    if (auto r = findRecord(&obj))
        r->meido = l;
}

void MyClickManager::setClickFlg(rt::DisplayObject& obj, bool clickFlg)
{
    if (auto r = findRecord(&obj))
        r->clickFlg = clickFlg;
}

bool MyClickManager::getClickFlg(rt::DisplayObject& obj) const
{
    auto r = findRecord(&obj);
    return r && r->clickFlg;
}
