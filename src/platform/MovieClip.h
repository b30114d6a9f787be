#pragma once
#include "platform/Sprite.h"
#include "platform/symbols/Timeline.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// A sprite with a timeline of numbered frames (1-based): labels, children that live on some
// frames only, keyframed and tweened child properties, frame actions from the symbol data and
// frame scripts from code.
//
// A go-to applies its frame at once (its children exist when the call returns) and runs that
// frame's scripts at once; from inside a frame script the target's scripts run as soon as the
// running script returns, and the scripts left on the frame that moved the playhead are
// skipped. A go-to to the frame already shown changes only the play state. On the stage a
// playing clip advances one frame a pass (timeline phase) and the new frame's scripts run in
// the script phase of the same pass. Every frame entered runs its scripts once, before the
// playhead leaves it, unless a script on it moved the playhead first.
class MovieClip : public Sprite {
public:
    MovieClip();
    ~MovieClip() override;

    // Puts a timeline on this clip and shows its frame 1; frame 1's scripts run on the first
    // timeline pass that reaches the clip, or at the first go-to, whichever comes first.
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    const Timeline& timeline() const { return *timeline_; }
    const std::string& symbolName() const { return timeline_->symbol; }

    int totalFrames() const { return timeline_->totalFrames; }
    int currentFrame() const { return currentFrame_; }
    // The label of the nearest labelled frame at or before the current one ("" when none).
    std::string currentLabel() const;
    // The label of the current frame itself ("" when it has none).
    std::string currentFrameLabel() const;
    const std::vector<std::pair<std::string, int>>& labels() const { return timeline_->labels; }
    bool hasLabel(const std::string& label) const { return timeline_->frameOfLabel(label) > 0; }

    bool isPlaying() const { return playing_; }
    void play();
    void stop();
    // Frame numbers outside 1..totalFrames are held to that range; an unknown label is
    // reported (naming the symbol and the label) and leaves the clip as it was.
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();
    void prevFrame();

    // The code script of a frame (1-based), run after the frame's data actions; one per frame,
    // a new one replaces it, an empty function removes it.
    void addFrameScript(int frame, std::function<void()> fn);

    void enterFrameTimeline() override;
    void runFrameScripts() override;
    bool timelineDue() const override { return counted_; }

    // Set by useTapAreaAsButton: the timeline leaves this clip's `tap_area` to the code.
    bool tapAreaIsButton = false;

private:
    struct Slot {
        int span = -1;
        WeakRef<DisplayObject> child;
        ChildProps applied;
    };

    void gotoFrame(int frame, bool play);
    // Keeps the stage's count of clips with work in the timeline pass in step with this one.
    void noteTimelineDue();
    int resolveLabel(const std::string& label) const;
    void enterFrame(int frame);
    void applyContent(int frame);
    void placeSpanChild(int layer, Slot& slot, const TimelineSpan& span, int frame);
    int insertIndexFor(int layer) const;
    bool owns(const Slot& slot) const;
    // Takes the slot's child off this clip (to the graveyard), hit area and all.
    void dropChild(Slot& slot);
    void runDueScripts();
    void runAction(const FrameAction& a, int frame);
    DisplayObject* findPath(const std::string& path) const;

    std::shared_ptr<const Timeline> timeline_;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool scriptsDue_ = false;
    bool inScripts_ = false;
    bool counted_ = false;
    uint64_t moves_ = 0;
    std::vector<Slot> slots_;
    std::map<int, std::function<void()>> scripts_;
};

} // namespace rt
