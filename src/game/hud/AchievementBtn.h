#pragma once
#include "platform/MovieClip.h"

// The achievements button with its blinking badge.
class AchievementBtn : public rt::MovieClip {
public:
    AchievementBtn();
    void notice_on();
    void notice_off();
    bool isNoticeOn() const { return on_; }

    rt::MovieClip* notice_mc = nullptr;

private:
    bool on_ = false;
};
