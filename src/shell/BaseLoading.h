#pragma once
#include "platform/MovieClip.h"

#include <functional>

// The transition curtain's behaviour over its 17 frames: covering on 2 to 9, fully covered on 10,
// held on 11, uncovering on 11 to 17, and gone after 17. Its inner panel `_in` carries the two
// looks (frame 1 loading, whose animation is `_in`; frame 2 pre-advert, whose animation is
// `cm_inter`). The curtain stays a child of the application object and is shown or hidden; it
// counts as on the display tree (isShown) from a fade-out's start until frame 17.
class BaseLoading : public rt::MovieClip {
public:
    static constexpr int FRAME_COVERED = 10;
    static constexpr int FRAME_HOLD = 11;
    static constexpr int FRAME_LAST = 17;

    BaseLoading();

    void setup(rt::MovieClip* inner);
    void changeToLoading();
    void changeToPreInter();
    void startFadeOut();
    bool isFadingOut() const { return currentFrame() < FRAME_COVERED; }
    bool isFinishedFadeOut() const { return currentFrame() == FRAME_COVERED; }
    void keepFadeOut();
    void startFadeIn(std::function<void()> callback);
    bool isFinishedFadeIn() const { return currentFrame() == totalFrames(); }
    bool isShown() const { return shown_; }

private:
    rt::MovieClip* lookAnimation() const;
    void onFrame2();
    void onLastFrame();
    void fadeWatch();

    rt::MovieClip* inner_ = nullptr;
    bool shown_ = false;
    std::function<void()> fadeInCallback_;
    rt::ListenerId watcher_ = 0;
};

// The curtain clip of the library.
class Loading : public BaseLoading {
public:
    static constexpr const char* SYMBOL = "Loading";
    Loading();
};
