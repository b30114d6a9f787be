/*
 * Keeps one card of white text on a dark rounded panel in a lazily made holder and reuses it from
 * notice to notice. A request made through post waits in the frame queue and then reaches show,
 * which makes the card if there is none, lays it out afresh and restarts its timer. A timeout or a
 * tap only hides the card; dismiss is what frees it.
 */
#include "platform/services/StandInNotice.h"

#include "platform/DeviceProfile.h"
#include "platform/MainThreadQueue.h"
#include "platform/TextField.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace rt {

namespace {

// Native pixels per point of the running device.
double density()
{
    double dpi = DeviceProfile::current().dpi;
    // A profile of 320 dpi gives 2 pixels a point; without a positive dpi the scale is 1, so no
    // size collapses to zero.
    return dpi > 0 ? dpi / 160.0 : 1.0;
}

struct Holder {
    // What the notice uses outlives it, also at the end of the process.
    Holder()
    {
        NativeOverlay::instance();
        // The notice's destructor clears its timer here, so the scheduler has to be there still
        // when the holder goes.
        Scheduler::instance();
        MainThreadQueue::instance();
    }
    std::unique_ptr<StandInNotice> notice;
    // The owner post gives the queue: a waiting request hangs on the holder's life, as there may
    // be no notice yet.
    LifeGuard life;
};

Holder& holder()
{
    static Holder h;
    return h;
}

TextField& addText(Sprite& parent, const std::string& text, double size, bool bold, double width)
{
    auto tf = std::make_unique<TextField>();
    TextFormat f;
    f.size = size;
    f.color = 0xFFFFFF;
    f.bold = bold;
    tf->setDefaultTextFormat(f);
    tf->setWordWrap(true);
    // A provisional height: the text has to wrap at this width before textHeight can give the real
    // one, set below.
    tf->setFieldSize(width, size * 1.6);
    tf->setText(text);
    tf->setFieldSize(width, tf->textHeight() + 2 * TextField::GUTTER);
    tf->mouseEnabled = false;
    return parent.addChild(std::move(tf));
}

} // namespace

StandInNotice& StandInNotice::show(const std::string& title, const std::vector<std::string>& lines)
{
    Holder& h = holder();
    if (!h.notice)
        h.notice = std::make_unique<StandInNotice>();
    h.notice->bringToFront();
    h.notice->update(title, lines);
    return *h.notice;
}

void StandInNotice::post(std::string title, std::vector<std::string> lines)
{
    MainThreadQueue::instance().post([title = std::move(title), lines = std::move(lines)] { show(title, lines); },
                                     holder().life);
}

StandInNotice* StandInNotice::current()
{
    StandInNotice* n = holder().notice.get();
    return n && n->visible ? n : nullptr;
}

void StandInNotice::dismiss() { holder().notice.reset(); }

void StandInNotice::close()
{
    // Hidden, not freed: this runs inside the notice's own timer or tap, and the next notice
    // takes it up again.
    if (StandInNotice* n = holder().notice.get()) {
        n->visible = false;
        Scheduler::instance().clear(n->timer_);
    }
}

StandInNotice::StandInNotice()
{
    name = "standin_notice";
    // A tap needs the press and the release on the card.
    onPointer = [this](Stage::PointerAction a, Point p) {
        // The point is relative to the card's corner, and the right and bottom edges are outside:
        // on a card 300 wide, 299 hits and 300 misses. A release clears pressed_ wherever it
        // lands, so a press that slid off leaves no half tap behind.
        bool inside = p.x >= 0 && p.y >= 0 && p.x < frame().width && p.y < frame().height;
        if (a == Stage::PointerAction::Down)
            pressed_ = inside;
        else if (a == Stage::PointerAction::Up && std::exchange(pressed_, false) && inside)
            close();
    };
}

StandInNotice::~StandInNotice() { Scheduler::instance().clear(timer_); }

void StandInNotice::update(const std::string& title, const std::vector<std::string>& lines)
{
    layOut(title, lines);
    visible = true;
    // The older text's countdown must go first, or it would close the newer notice early.
    Scheduler::instance().clear(timer_);
    timer_ = Scheduler::instance().setTimeout([] { close(); }, SHOW_MS, *this);
}

void StandInNotice::layOut(const std::string& title, const std::vector<std::string>& lines)
{
    text_ = title;
    for (const auto& l : lines)
        text_ += "\n" + l;
    removeChildren();
    const double dp = density(), pad = 14 * dp;
    Rectangle screen = NativeOverlay::screen();
    // At density 2 a screen 720 wide gives min(656, 840) = 656 and 600 for the text; one 1080 wide
    // is held to 840.
    double w = std::min(screen.width - 32 * dp, 420 * dp), inner = w - 2 * pad;
    double y = pad;
    TextField& head = addText(*this, title, 15 * dp, true, inner);
    head.x = pad;
    head.y = y;
    y += head.fieldHeight() + 4 * dp;
    for (const auto& l : lines) {
        TextField& t = addText(*this, l, 13 * dp, false, inner);
        t.x = pad;
        t.y = y;
        y += t.fieldHeight() + 2 * dp;
    }
    double h = std::ceil(y + pad);
    graphics.clear();
    graphics.beginFill(0x263238);
    graphics.drawRoundRect(0, 0, w, h, 16 * dp);
    graphics.endFill();
    // Low on the screen, clear of a bottom banner (50 points) as a platform's sheet would be.
    setFrame({std::floor((screen.width - w) / 2), std::floor(screen.height - h - 50 * dp - 24 * dp), w, h});
}

} // namespace rt
