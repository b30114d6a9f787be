/*
 * Draws the placeholder adverts as overlay views out of plain panels and centred labels. banner()
 * fixes its frame when created, while mrec() returns an empty view that placeMRec() sizes and
 * fills on each show. Both start hidden, and their owner decides when they appear. Video builds
 * its whole screen in the constructor, then takes the time left through setRemaining() and reports
 * a tap on its close button through the callback it was given.
 */
#include "platform/services/MaxStandInViews.h"

#include "platform/DeviceProfile.h"
#include "platform/TextField.h"

#include <cmath>

namespace rt::MaxStandInViews {

namespace {

// Native pixels per point of the running device.
double density()
{
    // A point is one pixel at 160 dpi, so 320 dpi gives 2.0. A device that reports no dpi counts
    // as 1.0 instead of shrinking everything to nothing.
    double dpi = DeviceProfile::current().dpi;
    return dpi > 0 ? dpi / 160.0 : 1.0;
}

TextField& addLabel(Sprite& parent, const std::string& text, double size, uint32_t colour, double width)
{
    auto tf = std::make_unique<TextField>();
    TextFormat f;
    f.size = size;
    f.color = colour;
    f.bold = true;
    f.align = TextAlign::Center;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(width, size * 1.6);
    tf->setText(text);
    // Keeps the label from taking the pointer, so a tap on the text belongs to the view behind it.
    tf->mouseEnabled = false;
    return parent.addChild(std::move(tf));
}

void drawPanel(Sprite& s, double w, double h, uint32_t fill, uint32_t line)
{
    // A rectangle is drawn again on each show, so the earlier panel is wiped first.
    s.graphics.clear();
    s.graphics.lineStyle(std::max(1.0, density()), line);
    s.graphics.beginFill(fill);
    s.graphics.drawRect(0, 0, w, h);
    s.graphics.endFill();
}

} // namespace

std::unique_ptr<OverlayView> banner(const std::string& position)
{
    auto v = std::make_unique<OverlayView>();
    v->name = "standin_banner";
    // At density 2 the banner is 640 x 100 pixels; on a 1080 x 1920 screen "bottom_center" puts it
    // at x 220, y 1820.
    double w = std::round(320 * density()), h = std::round(50 * density());
    Rectangle screen = NativeOverlay::screen();
    double x = (screen.width - w) / 2, y = screen.height - h;
    // The side may stand anywhere in the word, but the height goes by how the word begins:
    // "top_left" gives 0, 0. A word that names neither stays at the bottom centre.
    if (position.find("left") != std::string::npos)
        x = 0;
    else if (position.find("right") != std::string::npos)
        x = screen.width - w;
    if (position.rfind("top", 0) == 0)
        y = 0;
    else if (position.rfind("center", 0) == 0 || position == "centered")
        y = (screen.height - h) / 2;
    v->setFrame({std::floor(x), std::floor(y), w, h});
    drawPanel(*v, w, h, 0x27343B, 0xF2C14E);
    auto& t = addLabel(*v, "AD · stand-in banner", h * 0.36, 0xFFFFFF, w);
    t.y = (h - t.fieldHeight()) / 2;
    v->visible = false;
    return v;
}

std::unique_ptr<OverlayView> mrec()
{
    auto v = std::make_unique<OverlayView>();
    v->name = "standin_mrec";
    v->visible = false;
    return v;
}

void placeMRec(OverlayView& view, double width, double centerX, double centerY)
{
    // The height follows from the width alone: width 600 centred on 540, 960 gives a 600 x 500
    // frame at 240, 710. A negative width counts as 0.
    double w = width > 0 ? width : 0, h = w * 250.0 / 300.0;
    view.setFrame({centerX - w / 2, centerY - h / 2, w, h});
    // Labels from the previous placement go first, or they would pile up with each show.
    view.removeChildren();
    if (w <= 0)
        return;
    drawPanel(view, w, h, 0xECEFF1, 0x546E7A);
    auto& head = addLabel(view, "AD", h * 0.22, 0x546E7A, w);
    head.y = h * 0.22;
    auto& sub = addLabel(view, "300 × 250 stand-in", h * 0.08, 0x546E7A, w);
    sub.y = h * 0.58;
}

Video::Video(bool rewarded, std::function<void()> onClose) : onClose_(std::move(onClose))
{
    name = "standin_video";
    Rectangle screen = NativeOverlay::screen();
    setFrame(screen);
    drawPanel(*this, screen.width, screen.height, 0x101418, 0x101418);
    // Text scales with the shorter side, so it suits both orientations: 1080 pixels give a unit of
    // 54 and a countdown size of about 130.
    double unit = std::min(screen.width, screen.height) / 20;
    auto& head = addLabel(*this, rewarded ? "Rewarded video (stand-in)" : "Video advert (stand-in)", unit * 1.1,
                          0xFFFFFF, screen.width);
    head.y = screen.height * 0.36;
    // The view owns the label; this pointer lets setRemaining() change its text later.
    countdown_ = &addLabel(*this, "", unit * 2.4, 0xF2C14E, screen.width);
    countdown_->y = screen.height * 0.45;

    // The close button in the top right corner of the stage's own area, which every screen shows.
    double side = 48 * density();
    Point corner = NativeOverlay::stageToNative({Stage::WIDTH, 0});
    // Clamped to the screen, since the stage's corner may lie outside it. At density 2 with the
    // corner at 1080, 0 the 96 pixel button sits at 945.6, 38.4, leaving a gap of 0.4 of its side.
    // Taps are tested against this square, not the drawn circle.
    closeButton_ = {std::min(corner.x, screen.width) - side * 1.4, std::max(corner.y, 0.0) + side * 0.4, side, side};
    auto button = std::make_unique<Sprite>();
    button->name = "close_btn";
    button->graphics.lineStyle(std::max(2.0, density() * 2), 0xFFFFFF);
    button->graphics.beginFill(0x000000, 0.4);
    button->graphics.drawCircle(side / 2, side / 2, side / 2);
    button->graphics.endFill();
    double m = side * 0.3;
    button->graphics.moveTo(m, m);
    button->graphics.lineTo(side - m, side - m);
    button->graphics.moveTo(side - m, m);
    button->graphics.lineTo(m, side - m);
    button->x = closeButton_.x;
    button->y = closeButton_.y;
    addChild(std::move(button));

    // A tap needs the press and the release on the button.
    onPointer = [this](Stage::PointerAction a, Point p) {
        bool inside = closeButton_.contains(p.x, p.y);
        if (a == Stage::PointerAction::Down)
            pressedClose_ = inside;
        else if (a == Stage::PointerAction::Up) {
            bool tapped = pressedClose_ && inside;
            // Reset before the close runs, because the members may be gone afterwards.
            pressedClose_ = false;
            // The close may end this view: run a copy.
            if (auto close = onClose_; tapped && close)
                close();
        }
    };
}

Video::~Video() = default;

void Video::setRemaining(double ms)
{
    // Rounding up keeps "1" on screen until the time is really over: 2900 ms shows 3, 1 ms shows
    // 1, and zero or less shows 0.
    int sec = ms > 0 ? int(std::ceil(ms / 1000.0)) : 0;
    countdown_->setText(std::to_string(sec));
}

const std::string& Video::countdownText() const { return countdown_->text(); }

} // namespace rt::MaxStandInViews
