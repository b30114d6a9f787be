/*
 * Animates a number from begin to finish, writing it to a display object's property or through a
 * setter. Starting a tween shows its first value and registers it with TweenRunner, whose step
 * advances the registered tweens; each advance computes the eased value, applies it and then sends
 * an event. The runner refers to playing tweens weakly and owns just those made by Tween::play.
 * Frames are bracketed by beginFrame and endFrame, and the number set there tells a step which
 * tweens are too new to move.
 */
#include "platform/Tween.h"

#include "platform/Graveyard.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

// Names are case-sensitive, and an unknown one throws instead of falling back to a property.
TweenProp tweenPropFromName(const std::string& n)
{
    if (n == "x")
        return TweenProp::X;
    if (n == "y")
        return TweenProp::Y;
    if (n == "alpha")
        return TweenProp::Alpha;
    if (n == "scaleX")
        return TweenProp::ScaleX;
    if (n == "scaleY")
        return TweenProp::ScaleY;
    if (n == "rotation")
        return TweenProp::Rotation;
    throw std::invalid_argument("unknown tween property '" + n + "'");
}

Tween::Tween(DisplayObject& target, TweenProp prop, EaseFn ease, double begin, double finish, double duration, bool useSeconds)
    : target_(&target), prop_(prop), ease_(ease ? ease : Ease::noneEaseNone), begin_(begin), finish_(finish),
      duration_(duration), useSeconds_(useSeconds)
{
    start();
}

Tween::Tween(std::function<void(double)> setter, Owner owner, EaseFn ease, double begin, double finish, double duration,
             bool useSeconds)
    : setter_(std::move(setter)), setterOwner_(std::move(owner)), hasSetter_(true),
      ease_(ease ? ease : Ease::noneEaseNone), begin_(begin), finish_(finish), duration_(duration), useSeconds_(useSeconds)
{
    start();
}

Tween::~Tween() { TweenRunner::instance().remove(*this); }

// The weak reference is taken before ownership moves to the runner. It goes empty once the tween
// is freed, so callers must check it before use.
WeakRef<Tween> Tween::play(DisplayObject& target, TweenProp prop, EaseFn ease, double begin, double finish, double duration,
                           bool useSeconds)
{
    auto t = std::make_unique<Tween>(target, prop, ease, begin, finish, duration, useSeconds);
    WeakRef<Tween> ref(t.get());
    t->selfOwned_ = true;
    TweenRunner::instance().adopt(std::move(t));
    return ref;
}

void Tween::apply(double v)
{
    // Recorded even when the target or owner is gone, since continueTo starts from this value.
    position_ = v;
    if (hasSetter_) {
        if (setterOwner_.alive())
            setter_(v);
        return;
    }
    DisplayObject* o = target_.get();
    if (!o)
        return;
    switch (prop_) {
    case TweenProp::X: o->x = v; break;
    case TweenProp::Y: o->y = v; break;
    case TweenProp::Alpha: o->alpha = v; break;
    case TweenProp::ScaleX: o->scaleX = v; break;
    case TweenProp::ScaleY: o->scaleY = v; break;
    case TweenProp::Rotation: o->rotation = v; break;
    }
}

void Tween::update()
{
    // Keeps a zero duration away from the ease function; such a tween shows its end value as soon
    // as it starts.
    if (duration_ <= 0) {
        apply(finish_);
        return;
    }
    // Only the time given to the ease is clamped; time_ keeps what rewind set. At the end finish_
    // is used as it is, so the ease's rounding cannot leave the value slightly off.
    double t = std::clamp(time_, 0.0, duration_);
    apply(t >= duration_ ? finish_ : ease_(t, begin_, finish_ - begin_, duration_));
}

void Tween::start()
{
    time_ = 0;
    update();
    startFrame_ = TweenRunner::instance().frame_;
    // A restart while playing keeps its place in the runner's order, but the new startFrame_ still
    // makes it wait a frame.
    if (!playing_) {
        playing_ = true;
        TweenRunner::instance().add(*this);
    }
}

void Tween::stop()
{
    playing_ = false;
    TweenRunner::instance().remove(*this);
}

void Tween::resume()
{
    if (playing_)
        return;
    playing_ = true;
    startFrame_ = TweenRunner::instance().frame_;
    TweenRunner::instance().add(*this);
}

void Tween::rewind(double t)
{
    time_ = t;
    update();
}

// Shows the end value without stopping or sending an event; if the tween is playing, its next step
// does that.
void Tween::fforward()
{
    time_ = duration_;
    update();
}

void Tween::continueTo(double finish, double duration)
{
    begin_ = position_;
    finish_ = finish;
    duration_ = duration;
    start();
}

// Returns from the current position over the full duration: a 0 to 100 tween at 40 goes from 40
// back to 0.
void Tween::yoyo() { continueTo(begin_, duration_); }

void Tween::step(double frameRate)
{
    // A tween stopped by another one during the same runner step is still in the snapshot and gets
    // here.
    if (!playing_)
        return;
    bool targetGone = hasSetter_ ? !setterOwner_.alive() : !target_.get();
    if (targetGone) {
        stop();
        return;
    }
    double inc = useSeconds_ ? (frameRate > 0 ? 1.0 / frameRate : 0) : 1.0;
    setTime(time_ + inc);
}

void Tween::setTime(double t)
{
    // Floating-point steps of 1/24 s must still land on the duration.
    if (useSeconds_ && std::abs(t - duration_) < 1e-9)
        t = duration_;
    time_ = t;
    if (time_ >= duration_) {
        // A frame tween of duration 10 reaching 10 wraps to 0, is put back to 10 so that the end
        // value is shown, then restarts at 0. A seconds tween overshooting 1.0 at 1.03 goes on
        // from 0.03.
        if (looping && duration_ > 0) {
            time_ = time_ - duration_;
            if (time_ < 1e-9)
                time_ = duration_;
            update();
            time_ = time_ >= duration_ ? 0 : time_;
            dispatchEvent(MOTION_LOOP);
            return;
        }
        time_ = duration_;
        update();
        // Stopping comes before the event, so a listener that calls start or yoyo registers the
        // tween again and is not undone.
        stop();
        // A listener may destroy this tween, after which no member can be touched.
        auto life = lifeToken();
        dispatchEvent(MOTION_FINISH);
        if (life.expired())
            return;
        if (onFinish) {
            // The copy stays valid if the callback replaces onFinish or destroys the tween.
            auto f = onFinish;
            f();
        }
        return;
    }
    update();
    dispatchEvent(MOTION_CHANGE);
}

TweenRunner& TweenRunner::instance()
{
    static TweenRunner r;
    return r;
}

void TweenRunner::add(Tween& t)
{
    for (auto& w : playing_)
        if (w.get() == &t)
            return;
    playing_.emplace_back(&t);
}

// Empties the slot instead of erasing it; step compacts the list. A tween resumed later gets a new
// slot at the end.
void TweenRunner::remove(Tween& t)
{
    for (auto& w : playing_)
        if (w.get() == &t)
            w.reset();
}

// Ownership lasts while the tween plays: one that is stopped and not resumed by the end of the
// next step is let go.
void TweenRunner::adopt(std::unique_ptr<Tween> t) { owned_.push_back(std::move(t)); }

std::size_t TweenRunner::playingCount() const
{
    return std::count_if(playing_.begin(), playing_.end(), [](auto& w) { return w.get() != nullptr; });
}

// frames_ keeps counting across frames, so numbers don't repeat and 0 stays free to mean "between
// frames".
void TweenRunner::beginFrame() { frame_ = ++frames_; }

void TweenRunner::endFrame() { frame_ = 0; }

void TweenRunner::step()
{
    Stage* s = Stage::current();
    double fps = s ? s->frameRate() : Stage::DEFAULT_FPS;
    // Tweens started during this step wait for the next one.
    auto snapshot = playing_;
    // A tween started in frame 7 is passed over in 7 and first moves in 8; outside a frame nothing
    // is held back. The reference is read anew each time, as an earlier tween's listener may have
    // destroyed this one.
    for (auto& w : snapshot)
        if (auto* t = w.get(); t && (frame_ == 0 || t->startFrame_ != frame_))
            t->step(fps);
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](auto& w) { return !w.get(); }), playing_.end());
    // Fire-and-forget tweens are freed once they stop.
    for (auto& o : owned_)
        if (o && !o->isPlaying())
            bury(std::move(o));
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
}

} // namespace rt
