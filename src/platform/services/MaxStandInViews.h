#pragma once
#include "platform/overlay/NativeOverlay.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

class TextField;

// The pictures the advert stand-in puts on the native overlay in place of real adverts: a banner
// strip anchored by its position word, the rectangle advert where the game places it, and a
// full-screen video with its countdown and a close button. Sizes follow the device's density.
namespace MaxStandInViews {

// A 320 x 50 point banner anchored on the screen by a position word ("bottom_center" ...).
std::unique_ptr<OverlayView> banner(const std::string& position);
// The rectangle advert (300 x 250 points in proportion), hidden until it is placed.
std::unique_ptr<OverlayView> mrec();
// Places the rectangle advert: its width and centre in native pixels.
void placeMRec(OverlayView& view, double width, double centerX, double centerY);

// A video advert covering the whole screen; `onClose` runs when the player taps its close button.
class Video : public OverlayView {
public:
    Video(bool rewarded, std::function<void()> onClose);
    ~Video() override;
    // The seconds left, shown whole and rounded up.
    void setRemaining(double ms);
    const std::string& countdownText() const;
    // The close button's frame in the view's pixels.
    const Rectangle& closeButton() const { return closeButton_; }

private:
    std::function<void()> onClose_;
    Rectangle closeButton_;
    bool pressedClose_ = false;
    TextField* countdown_ = nullptr;
};

} // namespace MaxStandInViews

} // namespace rt
