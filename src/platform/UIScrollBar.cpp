/*
 * Draws a track and thumb for a text field and turns presses and drags into scroll positions. The
 * field holds the scroll state: handlers call setScrollY, the field sends SCROLL, and that event
 * leads back to update, which redraws the thumb. A drag starts from a press on the bar or the
 * text, then follows the stage's mouse events until a release.
 */
#include "platform/UIScrollBar.h"

#include "platform/Stage.h"
#include "platform/TextField.h"

#include <algorithm>

namespace rt {

UIScrollBar::UIScrollBar()
{
    name = SYMBOL;
    addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) { onDown(e); }, *this);
}

// Detaching goes through the same paths as normal use, so no listener holding this pointer stays
// on the field or the stage.
UIScrollBar::~UIScrollBar()
{
    setScrollTarget(nullptr);
    endDrag();
}

void UIScrollBar::setScrollTarget(TextField* field)
{
    // Removing the old listeners first also means that setting the same field again does not
    // double them.
    if (TextField* old = target_.get()) {
        old->removeEventListener(scrollListener_);
        old->removeEventListener(textDownListener_);
    }
    scrollListener_ = textDownListener_ = 0;
    target_ = WeakRef<TextField>(field);
    if (field) {
        scrollListener_ = field->addEventListener(Event::SCROLL, [this](Event&) { update(); }, *this);
        textDownListener_ = field->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) { onTextDown(e); }, *this);
    }
    update();
}

void UIScrollBar::update()
{
    TextField* t = target_.get();
    trackH_ = t ? t->fieldHeight() : 0;
    double max = t ? t->maxScrollY() : 0;
    if (max > 0 && trackH_ > 0) {
        double total = trackH_ + max;
        // A field 100 high with 300 to scroll gets a thumb of 100 * 100 / 400 = 25; at scroll 150
        // it sits at 75 * 150 / 300 = 37.5. The inner min keeps the lower bound from exceeding the
        // upper on tracks shorter than MIN_THUMB, which std::clamp requires.
        thumbH_ = std::clamp(trackH_ * trackH_ / total, std::min(MIN_THUMB, trackH_), trackH_);
        thumbY_ = (trackH_ - thumbH_) * t->scrollY() / max;
    } else {
        thumbH_ = thumbY_ = 0;
    }
    // Cleared before the early return, so a bar without a target shows nothing.
    graphics.clear();
    if (trackH_ <= 0)
        return;
    graphics.beginFill(0xE6DED2);
    graphics.drawRoundRect(0, 0, WIDTH, trackH_, WIDTH);
    graphics.endFill();
    if (thumbH_ > 0) {
        graphics.beginFill(0x8C6A50);
        graphics.drawRoundRect(2, thumbY_ + 2, WIDTH - 4, thumbH_ - 4, WIDTH - 4);
        graphics.endFill();
    }
}

void UIScrollBar::onDown(Event& e)
{
    TextField* t = target_.get();
    Stage* s = stage();
    if (!t || !s || thumbH_ <= 0)
        return;
    if (e.localY >= thumbY_ && e.localY <= thumbY_ + thumbH_) {
        // Remembers where in the thumb the press landed, so the thumb does not jump to the
        // pointer.
        grab_ = e.localY - thumbY_;
        startDrag(*s, Drag::Thumb);
        return;
    }
    // A press on the track pages toward it, a field's height at a time.
    t->setScrollY(t->scrollY() + (e.localY < thumbY_ ? -t->fieldHeight() : t->fieldHeight()));
}

void UIScrollBar::onTextDown(Event& e)
{
    TextField* t = target_.get();
    Stage* s = stage();
    if (!t || !s || t->maxScrollY() <= 0)
        return;
    // For a text drag grab_ is a position in the field, not an offset in the thumb, and the scroll
    // at the press is the base for later moves.
    grab_ = e.localY;
    startScroll_ = t->scrollY();
    startDrag(*s, Drag::Text);
}

void UIScrollBar::startDrag(Stage& s, Drag kind)
{
    // Ends any earlier drag, so a single set of stage listeners exists at a time.
    endDrag();
    drag_ = kind;
    dragStage_ = WeakRef<Stage>(&s);
    // Listening on the stage keeps the drag going when the pointer leaves the bar or the text.
    moveListener_ = s.addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) { onStageMove(e); }, *this);
    upListener_ = s.addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { endDrag(); }, *this);
    outsideListener_ = s.addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](Event&) { endDrag(); }, *this);
}

void UIScrollBar::onStageMove(Event& e)
{
    TextField* t = target_.get();
    if (!t || drag_ == Drag::None)
        return;
    if (drag_ == Drag::Thumb) {
        double room = trackH_ - thumbH_;
        // A thumb filling the track has no room to move, and room is the divisor below.
        if (room <= 0)
            return;
        // Converting from stage coordinates accounts for the bar's own position and scale. With
        // room 75 and y 37.5, half of maxScrollY is set.
        double y = globalToLocal({e.stageX, e.stageY}).y - grab_;
        t->setScrollY(std::clamp(y, 0.0, room) / room * t->maxScrollY());
    } else {
        double y = t->globalToLocal({e.stageX, e.stageY}).y;
        // The text follows the pointer: pressed at 80 and moved to 50, it scrolls 30 further down.
        t->setScrollY(startScroll_ - (y - grab_));
    }
}

// Can be called with no drag under way: the stage reference is then empty and the rest just
// resets.
void UIScrollBar::endDrag()
{
    if (Stage* s = dragStage_.get()) {
        s->removeEventListener(moveListener_);
        s->removeEventListener(upListener_);
        s->removeEventListener(outsideListener_);
    }
    moveListener_ = upListener_ = outsideListener_ = 0;
    dragStage_.reset();
    drag_ = Drag::None;
}

} // namespace rt
