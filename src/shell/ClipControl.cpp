#include "shell/ClipControl.h"

std::function<bool(rt::DisplayObject&)> ClipControl::isTimelineClip = [](rt::DisplayObject&) { return false; };
std::function<void(rt::DisplayObject&, int)> ClipControl::gotoAndStop;
std::function<void(rt::DisplayObject&, int)> ClipControl::gotoAndPlay;
std::function<void(rt::DisplayObject&)> ClipControl::stop;
