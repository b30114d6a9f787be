#pragma once
#include "shell/PopUp.h"

#include <memory>

namespace rt {
class MovieClip;
class Tween;
}

// The notice of the main game that the video for a reward cannot be played now: opened when an
// offer finds no rewarded video ready, or when the video failed or was given up. It has only a
// close button and changes nothing.
class VideoRewardFailPop : public PopUp {
public:
    static constexpr const char* SYMBOL = "VideoRewardFailPop";
    static constexpr double OPEN_SEC = 0.5;
    static constexpr double CLOSE_SEC = 0.3;
    // How far below its rest the panel starts and ends.
    static constexpr double SLIDE = 200;

    VideoRewardFailPop(Main* main, rt::DisplayObjectContainer* scene);
    ~VideoRewardFailPop() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    // The panel and its close button slide as one.
    rt::Sprite* container = nullptr;
    rt::DisplayObject* _in = nullptr;
    rt::MovieClip* close_btn = nullptr;
    bool closeBtnFlg = false;

private:
    std::unique_ptr<rt::Tween> openTween_;
    std::unique_ptr<rt::Tween> closeTween_;
};
