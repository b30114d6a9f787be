/*
 * Plays the transition curtain along its timeline: a fade-out starts at frame 2, keepFadeOut parks
 * the clip on the hold frame, and a fade-in plays on from that same frame to the end. Frame
 * scripts show and hide the clip, while one stage frame handler, shared by both fades, polls for
 * the last frame and then runs the stored callback.
 */
#include "shell/BaseLoading.h"

#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

BaseLoading::BaseLoading()
{
    mouseChildren = false;
}

void BaseLoading::setup(rt::MovieClip* inner)
{
    inner_ = inner;
    // Frame 1 is the rest frame; frame 2 starts the covering, the last frame ends the show.
    addFrameScript(1, [this] {
        stop();
        visible = false;
    });
    addFrameScript(2, [this] { onFrame2(); });
    addFrameScript(totalFrames(), [this] { onLastFrame(); });
}

rt::MovieClip* BaseLoading::lookAnimation() const
{
    if (!inner_)
        return nullptr;
    const char* name = inner_->currentFrame() == 2 ? "cm_inter" : "_in";
    return dynamic_cast<rt::MovieClip*>(inner_->getChildByName(name));
}

void BaseLoading::changeToLoading()
{
    if (inner_)
        inner_->gotoAndStop(1);
}

void BaseLoading::changeToPreInter()
{
    if (inner_)
        inner_->gotoAndStop(2);
}

void BaseLoading::startFadeOut()
{
    shown_ = true;
    if (!watcher_)
        if (auto* s = rt::Stage::current())
            watcher_ = s->addFrameHandler([this] { fadeWatch(); }, *this);
    gotoAndPlay(2);
}

void BaseLoading::keepFadeOut() { gotoAndStop(FRAME_HOLD); }

void BaseLoading::startFadeIn(std::function<void()> callback)
{
    fadeInCallback_ = std::move(callback);
    // The handler from startFadeOut is normally still running here, since it goes only at the last
    // frame; an id of 0 means there is none.
    if (!watcher_)
        if (auto* s = rt::Stage::current())
            watcher_ = s->addFrameHandler([this] { fadeWatch(); }, *this);
    gotoAndPlay(FRAME_HOLD);
}

void BaseLoading::onFrame2()
{
    visible = true;
    if (auto* anim = lookAnimation())
        anim->gotoAndPlay(2);
}

void BaseLoading::onLastFrame()
{
    stop();
    if (auto* anim = lookAnimation())
        anim->stop();
    visible = false;
    shown_ = false;
}

void BaseLoading::fadeWatch()
{
    if (!isFinishedFadeIn())
        return;
    if (auto* s = rt::Stage::current())
        s->removeFrameHandler(watcher_);
    watcher_ = 0;
    // The handler id and the callback are cleared before the call, so a callback that starts
    // another fade does not have its new state wiped afterwards.
    auto cb = std::move(fadeInCallback_);
    fadeInCallback_ = nullptr;
    if (cb)
        cb();
}

Loading::Loading()
{
    rt::SymbolLibrary::instance().populate(*this, SYMBOL);
    setup(&rt::child<rt::MovieClip>(*this, "_in"));
    visible = false;
}
