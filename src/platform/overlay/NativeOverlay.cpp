/*
 * Keeps the list of native views lying over the stage, draws them and routes pointer input to
 * them. Views enter the list on construction and leave it on destruction, and list order is
 * stacking order, last on top. Drawing and input share one mapping between device pixels and stage
 * units, so a view is hit where it is seen.
 */
#include "platform/overlay/NativeOverlay.h"

#include "platform/DeviceProfile.h"
#include "platform/Renderer.h"

#include <algorithm>

namespace rt {

OverlayView::OverlayView() { NativeOverlay::instance().add(*this); }

OverlayView::~OverlayView() { NativeOverlay::instance().remove(*this); }

void OverlayView::setFrame(const Rectangle& nativeRect)
{
    // Hit tests and local pointer positions use frame_, while x and y place the sprite, so the two
    // must change together.
    frame_ = nativeRect;
    x = nativeRect.x;
    y = nativeRect.y;
}

void OverlayView::bringToFront() { NativeOverlay::instance().raise(*this); }

NativeOverlay& NativeOverlay::instance()
{
    // The first view's constructor creates this, so it outlives views with static lifetime, whose
    // destructors still call remove().
    static NativeOverlay overlay;
    return overlay;
}

Matrix NativeOverlay::nativeToStage()
{
    const DeviceProfile& d = DeviceProfile::current();
    if (d.screenWidth <= 0 || d.screenHeight <= 0)
        return {};
    // The smaller ratio fits the whole stage. On a 1280 x 2400 screen, s is 2 and offY is (2400 -
    // 2240) / 2 = 80, so native y 80 maps to stage y 0.
    double s = std::min(d.screenWidth / Stage::WIDTH, d.screenHeight / Stage::HEIGHT);
    double offX = (d.screenWidth - Stage::WIDTH * s) / 2;
    double offY = (d.screenHeight - Stage::HEIGHT * s) / 2;
    return {1 / s, 0, 0, 1 / s, -offX / s, -offY / s};
}

Point NativeOverlay::stageToNative(Point p) { return nativeToStage().inverted().apply(p); }

Rectangle NativeOverlay::screen()
{
    const DeviceProfile& d = DeviceProfile::current();
    return {0, 0, double(d.screenWidth), double(d.screenHeight)};
}

void NativeOverlay::add(OverlayView& v) { views_.push_back(&v); }

void NativeOverlay::remove(OverlayView& v) { views_.erase(std::remove(views_.begin(), views_.end(), &v), views_.end()); }

void NativeOverlay::raise(OverlayView& v)
{
    remove(v);
    add(v);
}

std::vector<OverlayView*> NativeOverlay::views() const { return views_; }

OverlayView* NativeOverlay::viewAt(Point p) const
{
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->visible && (*it)->frame().contains(p.x, p.y))
            return *it;
    return nullptr;
}

void NativeOverlay::render(Renderer& renderer, BitmapData& target, const Matrix& stageToTarget) const
{
    if (views_.empty())
        return;
    Matrix m = stageToTarget.after(nativeToStage());
    // A view may close another one while it is drawn; walk a snapshot of live handles.
    std::vector<WeakRef<OverlayView>> snapshot(views_.begin(), views_.end());
    for (auto& w : snapshot)
        if (OverlayView* v = w.get(); v && v->visible)
            renderer.render(*v, target, m);
}

void NativeOverlay::addLayers(std::vector<Renderer::Layer>& layers, const Matrix& stageToTarget) const
{
    Matrix m = stageToTarget.after(nativeToStage());
    for (OverlayView* v : views_)
        layers.push_back({v, m});
}

bool NativeOverlay::takePointer(Stage::PointerAction action, double stageX, double stageY)
{
    Point native = stageToNative({stageX, stageY});
    // Only the press picks a view; later messages follow that choice even when the pointer leaves
    // the frame, where local coordinates can be negative.
    if (action == Stage::PointerAction::Down) {
        OverlayView* v = viewAt(native);
        gestureOnOverlay_ = v != nullptr;
        gesture_ = WeakRef<OverlayView>(v);
    }
    if (!gestureOnOverlay_)
        return false;
    if (action == Stage::PointerAction::Up)
        gestureOnOverlay_ = false;
    // Fetched before the reset below, so the release still reaches the view.
    OverlayView* v = gesture_.get();
    if (action == Stage::PointerAction::Up)
        gesture_.reset();
    if (v && v->onPointer) {
        Rectangle f = v->frame();
        // Called through a copy, because the handler may destroy its view or replace onPointer
        // while it runs.
        auto fn = v->onPointer;
        fn(action, {native.x - f.x, native.y - f.y});
    }
    return true;
}

} // namespace rt
