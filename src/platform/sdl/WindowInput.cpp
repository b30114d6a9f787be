/*
 * Turns window mouse positions into stage pointer actions and focus or minimise changes into
 * activation notices. A press opens a gesture, and drags and releases count only until it ends, so
 * the stage gets one Up for each Down.
 */
#include "platform/sdl/WindowInput.h"

#include "platform/Application.h"
#include "platform/Stage.h"

namespace rt {

void WindowInput::setFit(const StageFit& fit, double pixelsPerUnitX, double pixelsPerUnitY)
{
    fit_ = fit;
    ratioX_ = pixelsPerUnitX;
    ratioY_ = pixelsPerUnitY;
}

// With a ratio of 2, an offset of 40 and a scale of 2, window x 100 is pixel 200 and stage x 80.
Point WindowInput::toStage(double wx, double wy) const { return fit_.toStage(wx * ratioX_, wy * ratioY_); }

void WindowInput::press(Stage& stage, double wx, double wy)
{
    if (fingerDown_)
        return;
    fingerDown_ = true;
    last_ = toStage(wx, wy);
    stage.queuePointer(Stage::PointerAction::Down, last_.x, last_.y);
}

void WindowInput::drag(Stage& stage, double wx, double wy)
{
    if (!fingerDown_)
        return;
    last_ = toStage(wx, wy);
    stage.queuePointer(Stage::PointerAction::Move, last_.x, last_.y);
}

void WindowInput::release(Stage& stage, double wx, double wy)
{
    if (!fingerDown_)
        return;
    last_ = toStage(wx, wy);
    lift(stage);
}

void WindowInput::lift(Stage& stage)
{
    if (!fingerDown_)
        return;
    fingerDown_ = false;
    // Losing focus or minimising brings no position, so the Up uses the last one stored.
    stage.queuePointer(Stage::PointerAction::Up, last_.x, last_.y);
}

void WindowInput::setFocused(Stage& stage, bool focused)
{
    focused_ = focused;
    // NOTE: the release of a press can be lost while the window is away; the finger leaves with it.
    if (!focused)
        lift(stage);
    updateActive();
}

void WindowInput::setMinimized(Stage& stage, bool minimized)
{
    minimized_ = minimized;
    if (minimized)
        lift(stage);
    updateActive();
}

void WindowInput::updateActive()
{
    Application& app = Application::instance();
    bool wanted = focused_ && !minimized_;
    // Comparing with the application's own state keeps notices from doubling: minimising and then
    // losing focus deactivates once.
    if (wanted == app.active() || app.exiting())
        return;
    if (wanted)
        app.notifyActivate();
    else
        app.notifyDeactivate();
}

} // namespace rt
