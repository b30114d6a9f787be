#pragma once
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include <functional>
#include <vector>

namespace rt {

class BitmapData;

// One view the platform draws over the game (an advert banner or rectangle, a full-screen video,
// a web view). Its position, size and drawing are in the device screen's pixels. It belongs to
// the overlay from its construction to its destruction, above the views made before it.
class OverlayView : public Sprite {
public:
    OverlayView();
    ~OverlayView() override;

    // Places the view: its top-left corner and the size over which it takes the pointer.
    void setFrame(const Rectangle& nativeRect);
    const Rectangle& frame() const { return frame_; }
    // A gesture that starts on a visible view goes to it whole (press, moves, release) and never
    // reaches the stage. The point is in the view's own pixels (0, 0 at its top-left corner).
    std::function<void(Stage::PointerAction, Point local)> onPointer;
    void bringToFront();

private:
    Rectangle frame_;
};

// The layer of native views over the stage: drawn after the stage in a pass of its own and asked
// about each pointer message before the stage is. The device shows the 640 x 1120 stage fitted
// and centred on its screen, so a device pixel maps onto the stage, and from there onto whatever
// picture the stage is drawn into (the window's fit, a screenshot).
class NativeOverlay {
public:
    static NativeOverlay& instance();

    // The device's pixels in stage units, and back, for the running device profile.
    static Matrix nativeToStage();
    static Point stageToNative(Point stagePoint);
    // The device's whole screen in its pixels.
    static Rectangle screen();

    // Draws the visible views over a picture into which the stage was drawn through `stageToTarget`.
    void render(Renderer& renderer, BitmapData& target, const Matrix& stageToTarget) const;
    // The views as layers of a frame whose stage is drawn through `stageToTarget`, bottom to top.
    void addLayers(std::vector<Renderer::Layer>& layers, const Matrix& stageToTarget) const;
    // A pointer message in stage units; true when a view took it (the stage must not see it).
    bool takePointer(Stage::PointerAction action, double stageX, double stageY);

    // The live views, bottom to top.
    std::vector<OverlayView*> views() const;
    // The topmost visible view whose frame holds the native point; none when no view does.
    OverlayView* viewAt(Point nativePoint) const;

private:
    friend class OverlayView;
    NativeOverlay() = default;
    void add(OverlayView& v);
    void remove(OverlayView& v);
    void raise(OverlayView& v);

    std::vector<OverlayView*> views_;
    // The view the current gesture started on; a gesture whose view died meanwhile is still
    // swallowed until its release.
    WeakRef<OverlayView> gesture_;
    bool gestureOnOverlay_ = false;
};

} // namespace rt
