#pragma once
#include "platform/MovieClip.h"

// The guide a layout places to line its background up: never seen, and it leaves its parent on
// its first step on the stage.
class HaikeiGuide : public rt::MovieClip {
public:
    HaikeiGuide();
};
