#pragma once
#include "popups/MRecPop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class MovieClip;
}

// Celebrates a sushi number reached for the first time: its picture, number, name and income
// per lap, with a share of its own picture and the page MRec in an advert frame. A two-second
// opening spent on the background, then the pictures start; it fades out, nothing slides. The
// scene sets `sushiNo` and reserves it in the notification group; it sends no events.
class SushiReleasePop : public MRecPop {
public:
    static constexpr std::int32_t CLOSE_BTN_CNT_MAX = 48;
    static constexpr double OPEN_SEC = 2;
    // Shown for a number the sushi table has no row for.
    static inline const std::string UNKNOWN_NAME = "？？？";

    SushiReleasePop(Main* main, rt::DisplayObjectContainer* scene);

    std::int32_t sushiNo = 1;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    // "New Sushi! 「10.Octopus」" and the common tail.
    std::string shareText() const;
    // The popup as drawn now, within the capture frame, opaque.
    std::shared_ptr<rt::BitmapData> capture() const;
    bool instagramAllowed() const { return instaAllowed_; }

protected:
    void call_opened() override;

private:
    bool reached(const rt::MovieClip& button) const;

    rt::MovieClip& haikei_;
    rt::MovieClip& title_;
    rt::MovieClip& text_;
    rt::MovieClip& sushi_;
    rt::MovieClip& shikari_;
    rt::MovieClip& share_;
    rt::MovieClip& insta_;
    rt::MovieClip& waku_;
    rt::DisplayObject& adDummy_;
    rt::DisplayObject& captureWaku_;
    std::string name_ = UNKNOWN_NAME;
    std::int32_t captureX_ = 0, captureY_ = 0, captureW_ = 0, captureH_ = 0;
    bool instaAllowed_;
    bool instaBtnFlg_ = false;
    bool shareBtnFlg_ = false;
};
