#pragma once
#include "platform/MovieClip.h"

// The fever-again offer button; the offer rotation shows and hides it.
class FeverRewardBtn : public rt::MovieClip {
public:
    FeverRewardBtn();
    rt::DisplayObject* _in = nullptr;
};
