#pragma once
#include "platform/Geom.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class DisplayObject;

// What a timeline child is made of. `identity` tells two keyframes' contents apart: equal
// identities under the same name let one instance continue across keyframes.
struct ChildContent {
    std::string identity;
    std::function<std::unique_ptr<DisplayObject>()> make;
};

// The properties a keyframe gives its child (and a classic tween moves).
struct ChildProps {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    ColorTransform color;
};

struct TimelineKey {
    int frame = 1;
    ChildProps props;
    // Set when a classic tween runs from this key to the next one: -1 (ease in) .. 1 (ease out).
    std::optional<double> ease;
};

// One instance's life on a layer, frames `from` to `to`: created when the span is entered,
// destroyed when the playhead leaves it.
struct TimelineSpan {
    int from = 1;
    int to = 1;
    std::string name;
    std::shared_ptr<const ChildContent> content;
    std::vector<TimelineKey> keys;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    std::optional<BlendMode> blendMode;
    std::string mask; // name of a sibling that masks this child
    std::string scrollTarget; // a scroll bar: name of the sibling text field it scrolls
};

struct TimelineLayer {
    std::vector<TimelineSpan> spans; // in frame order, not overlapping
};

struct FrameAction {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop, Hide, Show, Call };
    Kind kind = Kind::Stop;
    std::string target; // a child path ("panel._in"); empty: the clip itself
    int frame = 0;      // go-to by number when no label is given
    std::string label;
    std::string operation;
};

// How a playing clip goes on after its last frame.
enum class TimelineEnd { Loop, Stop, LoopToFrame2 };

// The compiled timeline of one symbol, shared by all its instances.
struct Timeline {
    std::string symbol;
    int totalFrames = 1;
    // Rests stopped and hidden on frame 1; shown again when it leaves frame 1.
    bool rest = false;
    TimelineEnd end = TimelineEnd::Loop;
    bool playsAtStart = true;
    std::vector<std::pair<std::string, int>> labels; // sorted by frame
    std::map<int, std::vector<FrameAction>> actions;
    std::vector<TimelineLayer> layers; // bottom to top

    // 0 when there is no such label.
    int frameOfLabel(const std::string& label) const;
};

} // namespace rt
