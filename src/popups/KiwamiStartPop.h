#pragma once
#include "popups/GamePop.h"

#include <cstdint>

namespace rt {
class MovieClip;
}

// The confirmation that moves a save from the normal mode into the final mode. OK switches the
// mode, saves and returns to the title, once; the close button closes it. Its three parts slide
// together, and the close button shows only while it is fully open.
class KiwamiStartPop : public GamePop {
public:
    static constexpr double OPEN_SEC = 0.5;
    static constexpr double CLOSE_SEC = 0.3;

    KiwamiStartPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    rt::MovieClip& ok_btn() const { return okBtn_; }
    rt::DisplayObject& close_btn() const { return closeBtn_; }

protected:
    void call_opened() override;

private:
    rt::MovieClip& okBtn_;
    rt::DisplayObject& closeBtn_;
    bool okBtnFlg_ = false;
    bool closeBtnFlg_ = false;
    bool switched_ = false;
};
