#pragma once
#include "platform/Geom.h"
#include "platform/sdl/StageFit.h"

namespace rt {

class Stage;

// What the window makes of the mouse and of its own state, with touch semantics: the left button
// is the finger, moves count only while it is down, and a finger still down when the window goes
// away is lifted where it was last. Focus and minimising become the application's notices.
class WindowInput {
public:
    // Window positions are in the window's units; `pixelsPerUnit` turns them into the pixels
    // the stage is fitted to (above 1 on high-density screens).
    void setFit(const StageFit& fit, double pixelsPerUnitX = 1, double pixelsPerUnitY = 1);

    void press(Stage& stage, double wx, double wy);
    void drag(Stage& stage, double wx, double wy);
    void release(Stage& stage, double wx, double wy);
    bool fingerDown() const { return fingerDown_; }

    void setFocused(Stage& stage, bool focused);
    void setMinimized(Stage& stage, bool minimized);

private:
    Point toStage(double wx, double wy) const;
    void lift(Stage& stage);
    void updateActive();

    StageFit fit_ = StageFit::forTarget(640, 1120, 0, 0);
    double ratioX_ = 1;
    double ratioY_ = 1;
    bool fingerDown_ = false;
    Point last_;
    bool focused_ = true;
    bool minimized_ = false;
};

} // namespace rt
