/*
 * Gives the timeline hooks their default behaviour: each casts the display object to a movie clip
 * and passes the call on. An object that is not a movie clip is left alone, so callers need not
 * check the type first.
 */
#include "shell/ClipControl.h"

#include "platform/MovieClip.h"

namespace {
rt::MovieClip* clip(rt::DisplayObject& o) { return dynamic_cast<rt::MovieClip*>(&o); }
} // namespace

std::function<bool(rt::DisplayObject&)> ClipControl::isTimelineClip = [](rt::DisplayObject& o) { return clip(o) != nullptr; };
std::function<void(rt::DisplayObject&, int)> ClipControl::gotoAndStop = [](rt::DisplayObject& o, int f) {
    if (auto* c = clip(o))
        c->gotoAndStop(f);
};
std::function<void(rt::DisplayObject&, int)> ClipControl::gotoAndPlay = [](rt::DisplayObject& o, int f) {
    if (auto* c = clip(o))
        c->gotoAndPlay(f);
};
std::function<void(rt::DisplayObject&)> ClipControl::stop = [](rt::DisplayObject& o) {
    if (auto* c = clip(o))
        c->stop();
};
