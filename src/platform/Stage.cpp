#include "platform/Stage.h"

#include "platform/ScreenCapture.h"

#include "platform/Clock.h"
#include "platform/FontWarmup.h"
#include "platform/Graveyard.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scheduler.h"
#include "platform/ScreenCapture.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "platform/overlay/NativeOverlay.h"

#include <algorithm>

namespace rt {

namespace {
Stage* g_current = nullptr;

struct Pick {
    bool hit = false;
    DisplayObject* target = nullptr;
};

bool maskAllows(const DisplayObject& o, double gx, double gy)
{
    const DisplayObject* m = o.mask();
    return !m || m->hitTestPoint(gx, gy, true);
}

// Deepest object that takes pointer input at global (gx, gy) inside container c. Something hit
// that takes no input itself (a shape, or an object with input switched off) does not hide what
// lies below it: the search goes on, and only when nothing below takes the point does it count,
// as a hit of the container (whose own input then decides).
Pick pick(const DisplayObjectContainer& c, double gx, double gy)
{
    bool passed = false;
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* child = it->get();
        if (!child->visible || child->isMask() || !maskAllows(*child, gx, gy))
            continue;
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(child)) {
            bool hit = false;
            auto* sp = dynamic_cast<Sprite*>(cc);
            if (sp && sp->hitArea) {
                hit = sp->hitArea->hitTestPoint(gx, gy, true);
            } else if (!cc->mouseChildren) {
                hit = cc->hitTestPoint(gx, gy, true);
            } else {
                Pick inner = pick(*cc, gx, gy);
                if (inner.hit && inner.target)
                    return inner;
                Point lp = cc->globalToLocal({gx, gy});
                hit = inner.hit || cc->hitTestContent(lp.x, lp.y);
            }
            if (hit && cc->mouseEnabled)
                return {true, cc};
            passed = passed || hit;
            continue;
        }
        Point lp = child->globalToLocal({gx, gy});
        if (!child->hitTestContent(lp.x, lp.y))
            continue;
        if (child->isInteractive() && child->mouseEnabled)
            return {true, child};
        passed = true;
    }
    return {passed, nullptr};
}
} // namespace

Stage::Stage()
{
    name = "stage";
    visibleArea = {0, 0, WIDTH, HEIGHT};
    g_current = this;
}

Stage::~Stage()
{
    // The game's objects may still use the stage (frame handlers, focus) while they die.
    destroyChildren();
    if (g_current == this)
        g_current = nullptr;
}

Stage* Stage::current() { return g_current; }

ListenerId Stage::addFrameHandler(std::function<void()> fn, Owner owner)
{
    ListenerId id = nextHandler_++;
    handlers_.push_back(std::make_shared<Handler>(Handler{id, std::move(fn), std::move(owner)}));
    return id;
}

void Stage::removeFrameHandler(ListenerId id)
{
    for (auto& h : handlers_)
        if (h->id == id)
            h->removed = true;
}

void Stage::queuePointer(PointerAction a, double px, double py)
{
    // Consecutive moves merge into the latest one.
    if (a == PointerAction::Move && !input_.empty() && input_.back().action == PointerAction::Move) {
        input_.back().x = px;
        input_.back().y = py;
        return;
    }
    input_.push_back({a, px, py});
}

void Stage::phase(const char* n)
{
    if (onPhase)
        onPhase(n);
}

void Stage::runFrame()
{
    // The one reading of the clock in a pass: the delayed calls of this pass compare with it,
    // and those made during it count from it.
    const double now = clock().monotonicMs();
    Scheduler& scheduler = Scheduler::instance();
    TweenRunner& tweens = TweenRunner::instance();
    scheduler.beginPass(now);
    tweens.beginFrame();
    struct PassEnd {
        Scheduler& s;
        TweenRunner& t;
        ~PassEnd()
        {
            t.endFrame();
            s.endPass();
        }
    } passEnd{scheduler, tweens};
    phase("input");
    processInput();
    phase("timers");
    MainThreadQueue::instance().drain();
    scheduler.runDue(now);
    if (frameRate_ > 0) {
        ++frameCount_;
        phase("timelines");
        runTimelines();
        phase("handlers");
        runHandlers();
        phase("tweens");
        tweens.step();
    }
    phase("graveyard");
    Graveyard::instance().flush();
    phase("draw");
    if (presenter)
        presenter(*this);
    // Captures asked for during the frame, from its drawing (or drawn for them when none was).
    ScreenCapture::instance().endOfFrame(*this);
    FontWarmup::instance().step();
}

void Stage::runTimelines()
{
    // Only clips with something to do take part (one that is stopped with no scripts due would
    // do nothing); they are held weakly, as a frame script may free any of them.
    std::vector<WeakRef<DisplayObject>> all;
    std::vector<const DisplayObject*> stack{this};
    while (!stack.empty()) {
        const DisplayObject* o = stack.back();
        stack.pop_back();
        if (o->timelineDue())
            all.emplace_back(const_cast<DisplayObject*>(o));
        if (o->isContainer()) {
            const auto& kids = static_cast<const DisplayObjectContainer*>(o)->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if ((*it)->timelinesDue() > 0)
                    stack.push_back(it->get());
        }
    }
    for (auto& w : all)
        if (auto* o = w.get(); o && o->stage() == this)
            o->enterFrameTimeline();
    for (auto& w : all)
        if (auto* o = w.get(); o && o->stage() == this)
            o->runFrameScripts();
}

void Stage::runHandlers()
{
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed)
            continue;
        if (!h->owner.alive()) {
            h->removed = true;
            continue;
        }
        auto fn = h->fn;
        fn();
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](auto& h) { return h->removed || !h->owner.alive(); }),
                    handlers_.end());
}

DisplayObject* Stage::objectUnderPoint(double px, double py)
{
    Pick p = pick(*this, px, py);
    return p.target ? p.target : this;
}

void Stage::processInput()
{
    while (!input_.empty()) {
        PointerMsg m = input_.front();
        input_.pop_front();
        // Native views float above the stage and take their gestures first.
        if (NativeOverlay::instance().takePointer(m.action, m.x, m.y))
            continue;
        dispatchPointer(m);
    }
}

void Stage::sendPointer(DisplayObject* target, const char* type, const PointerMsg& m, bool bubbles)
{
    if (!target)
        return;
    Event e(type, bubbles);
    e.stageX = m.x;
    e.stageY = m.y;
    Point l = target->globalToLocal({m.x, m.y});
    e.localX = l.x;
    e.localY = l.y;
    e.buttonDown = pointerDown_;
    target->dispatchEvent(e);
}

void Stage::setHover(DisplayObject* now, const PointerMsg& m)
{
    DisplayObject* before = hover_.get();
    if (before == now)
        return;
    hover_ = WeakRef<DisplayObject>(now);
    if (before) {
        sendPointer(before, MouseEvent::MOUSE_OUT, m, true);
        sendPointer(before, MouseEvent::ROLL_OUT, m, false);
    }
    if (now) {
        sendPointer(now, MouseEvent::MOUSE_OVER, m, true);
        sendPointer(now, MouseEvent::ROLL_OVER, m, false);
    }
}

void Stage::dispatchPointer(const PointerMsg& m)
{
    switch (m.action) {
    case PointerAction::Down: {
        pointerDown_ = true;
        pointer_ = {m.x, m.y};
        DisplayObject* t = objectUnderPoint(m.x, m.y);
        // A finger arriving is also a roll-over of what it lands on.
        setHover(t, m);
        pressTarget_ = WeakRef<DisplayObject>(t);
        if (auto* tf = dynamic_cast<TextField*>(t); tf && tf->type == TextFieldType::Input)
            setFocus(tf);
        sendPointer(t, MouseEvent::MOUSE_DOWN, m, true);
        break;
    }
    case PointerAction::Move: {
        if (!pointerDown_)
            return; // a hovering mouse is no finger
        pointer_ = {m.x, m.y};
        DisplayObject* t = objectUnderPoint(m.x, m.y);
        setHover(t, m);
        sendPointer(t, MouseEvent::MOUSE_MOVE, m, true);
        break;
    }
    case PointerAction::Up: {
        if (!pointerDown_)
            return;
        pointer_ = {m.x, m.y};
        DisplayObject* t = objectUnderPoint(m.x, m.y);
        pointerDown_ = false;
        WeakRef<DisplayObject> up(t);
        sendPointer(t, MouseEvent::MOUSE_UP, m, true);
        DisplayObject* pressed = pressTarget_.get();
        if (pressed && pressed == up.get())
            sendPointer(pressed, MouseEvent::CLICK, m, true);
        else if (pressed && pressed != this && (!up.get() || up.get() == this))
            sendPointer(this, MouseEvent::RELEASE_OUTSIDE, m, false);
        pressTarget_.reset();
        // The finger leaves the screen: whatever it was over is rolled out of.
        setHover(nullptr, m);
        break;
    }
    }
}

TextField* Stage::focus() const { return focus_.get(); }
void Stage::setFocus(TextField* tf) { focus_ = WeakRef<TextField>(tf); }

} // namespace rt
