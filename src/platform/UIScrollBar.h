#pragma once
#include "platform/Sprite.h"

namespace rt {

class Stage;
class TextField;

// The scroll bar component of a text field: a track as tall as the field with a thumb whose size
// shows how much of the text is in view. Dragging the thumb, a press on the track above or below
// it (a page up or down) and dragging the text itself, as a finger would, scroll the field. The
// editor attaches a bar to a sibling text field with the setting "scrollTarget".
class UIScrollBar : public Sprite {
public:
    static constexpr const char* SYMBOL = "UIScrollBar";
    static constexpr double WIDTH = 16;
    static constexpr double MIN_THUMB = 24;

    UIScrollBar();
    ~UIScrollBar() override;

    void setScrollTarget(TextField* field);
    TextField* scrollTarget() const { return target_.get(); }
    // Redraws for the target's current text, size and scroll position.
    void update();

    // The thumb in the bar's own units; a height of 0 while the text fits the field.
    double thumbY() const { return thumbY_; }
    double thumbHeight() const { return thumbH_; }
    double trackHeight() const { return trackH_; }

private:
    enum class Drag { None, Thumb, Text };
    void onDown(Event& e);
    void onTextDown(Event& e);
    void onStageMove(Event& e);
    void endDrag();
    void startDrag(Stage& stage, Drag kind);

    WeakRef<TextField> target_;
    ListenerId scrollListener_ = 0, textDownListener_ = 0;
    ListenerId moveListener_ = 0, upListener_ = 0, outsideListener_ = 0;
    WeakRef<Stage> dragStage_;
    Drag drag_ = Drag::None;
    double grab_ = 0;
    double startScroll_ = 0;
    double thumbY_ = 0, thumbH_ = 0, trackH_ = 0;
};

} // namespace rt
