#pragma once
#include "platform/Geom.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt {

class BitmapData;
class Stage;

// Pictures of stage regions taken from the frame as it is drawn, so that a capture costs a copy
// of the drawing rather than a second drawing. A request made during a frame is answered right
// after that frame's drawing, with an opaque picture of the region in stage units: from the
// presenter's picture when it drew one, else (no window) by drawing the stage for it.
class ScreenCapture {
public:
    using Done = std::function<void(std::shared_ptr<BitmapData>)>;

    static ScreenCapture& instance();

    // `done` runs once, unless `owner` is gone by then.
    void request(const Rectangle& stageRegion, Done done, Owner owner);
    // The presenter's drawing of the stage (before anything native is laid over it) and where
    // stage units lie on it; answers the open requests from it.
    void drawn(const BitmapData& picture, const Matrix& stageToPicture);
    // The end of a frame's drawing: requests still open are answered by drawing the stage.
    void endOfFrame(const Stage& stage);
    size_t pending() const { return requests_.size(); }
    void clear() { requests_.clear(); }

private:
    struct Request {
        Rectangle region;
        Done done;
        Owner owner;
    };
    void answer(const std::function<std::shared_ptr<BitmapData>(const Rectangle&)>& take);

    std::vector<Request> requests_;
};

} // namespace rt
