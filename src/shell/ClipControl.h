#pragma once
#include <functional>

namespace rt {
class DisplayObject;
}

// The few timeline operations the framework needs from editor clips (frame of a tab or a press
// button, recursive play and stop). They act on timeline clips; tests may swap them for
// recorders and put the previous hook back afterwards.
struct ClipControl {
    static std::function<bool(rt::DisplayObject&)> isTimelineClip;
    static std::function<void(rt::DisplayObject&, int)> gotoAndStop;
    static std::function<void(rt::DisplayObject&, int)> gotoAndPlay;
    static std::function<void(rt::DisplayObject&)> stop;

    static void goStop(rt::DisplayObject& o, int frame)
    {
        if (gotoAndStop)
            gotoAndStop(o, frame);
    }
};
