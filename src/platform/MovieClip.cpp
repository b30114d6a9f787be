/*
 * Plays a timeline on a clip by keeping one slot per layer, which remembers the span shown, the
 * child made for it and the values last applied to it. Go-tos and the timeline pass both change
 * frame through enterFrame, which updates the children, bumps moves_ and marks the frame's scripts
 * as due. runDueScripts then works that mark off, going round again while scripts keep moving the
 * playhead. Scripts can destroy the clip or move it, so callers hold a life token and compare
 * moves_ after running them. A change to playing_ or scriptsDue_ has to be followed by
 * noteTimelineDue.
 */
#include "platform/MovieClip.h"

#include "platform/Graveyard.h"
#include "platform/TextField.h"
#include "platform/UIScrollBar.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLog.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// A chain of go-tos from frame scripts longer than this is taken for a loop in the data.
constexpr int EXTRA_SCRIPT_CHAIN = 16;

// One shared default timeline stands in when none is given, so timeline_ can be read everywhere
// without a null check.
const std::shared_ptr<const Timeline>& singleFrame()
{
    static const std::shared_ptr<const Timeline> t = std::make_shared<Timeline>();
    return t;
}

bool sameColor(const ColorTransform& a, const ColorTransform& b)
{
    return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
           a.blueMultiplier == b.blueMultiplier && a.alphaMultiplier == b.alphaMultiplier &&
           a.redOffset == b.redOffset && a.greenOffset == b.greenOffset && a.blueOffset == b.blueOffset &&
           a.alphaOffset == b.alphaOffset;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The last key at or before the frame governs; a frame ahead of the first key takes the first
// key's values. The span must have at least one key.
ChildProps propsAt(const TimelineSpan& s, int frame)
{
    size_t i = 0;
    for (size_t k = 0; k < s.keys.size(); ++k)
        if (s.keys[k].frame <= frame)
            i = k;
    const TimelineKey& a = s.keys[i];
    // The key's values hold unchanged without an ease, after the last key and on the key itself.
    // Past this point a.frame < frame < b.frame, so the division below is never by zero.
    if (!a.ease || i + 1 >= s.keys.size() || frame <= a.frame)
        return a.props;
    const TimelineKey& b = s.keys[i + 1];
    // With keys at frames 1 and 11, frame 6 gives t = 0.5. An ease of 1 then makes it 0.75, an
    // ease of -1 makes it 0.25, and 0 leaves it linear.
    double t = double(frame - a.frame) / double(b.frame - a.frame);
    double e = *a.ease;
    // The editor's classic ease: a quadratic bent towards the start (in) or the end (out).
    t = t + e * t * (1 - t);
    // Starting from a copy of the earlier key means that whatever is not blended below, such as
    // visible, holds until the next key is reached.
    ChildProps p = a.props;
    p.x = lerp(a.props.x, b.props.x, t);
    p.y = lerp(a.props.y, b.props.y, t);
    p.scaleX = lerp(a.props.scaleX, b.props.scaleX, t);
    p.scaleY = lerp(a.props.scaleY, b.props.scaleY, t);
    // Angles blend as plain numbers, not by the shortest way round: halfway from 170 to -170 is 0.
    p.rotation = lerp(a.props.rotation, b.props.rotation, t);
    p.alpha = lerp(a.props.alpha, b.props.alpha, t);
    const ColorTransform &ca = a.props.color, &cb = b.props.color;
    p.color.redMultiplier = lerp(ca.redMultiplier, cb.redMultiplier, t);
    p.color.greenMultiplier = lerp(ca.greenMultiplier, cb.greenMultiplier, t);
    p.color.blueMultiplier = lerp(ca.blueMultiplier, cb.blueMultiplier, t);
    p.color.alphaMultiplier = lerp(ca.alphaMultiplier, cb.alphaMultiplier, t);
    p.color.redOffset = lerp(ca.redOffset, cb.redOffset, t);
    p.color.greenOffset = lerp(ca.greenOffset, cb.greenOffset, t);
    p.color.blueOffset = lerp(ca.blueOffset, cb.blueOffset, t);
    p.color.alphaOffset = lerp(ca.alphaOffset, cb.alphaOffset, t);
    return p;
}

// Sets what the timeline changed since it last set it, so that values a script gave the
// child stay until a keyframe or a tween moves them.
void applyProps(DisplayObject& o, const ChildProps& p, ChildProps& last, bool all)
{
    // The comparison is with the timeline's last value, not the child's current one. If the key
    // holds x at 10 and a script sets 50, the child stays at 50 until the timeline's own x differs
    // from 10.
    if (all || p.x != last.x)
        o.x = p.x;
    if (all || p.y != last.y)
        o.y = p.y;
    if (all || p.scaleX != last.scaleX)
        o.scaleX = p.scaleX;
    if (all || p.scaleY != last.scaleY)
        o.scaleY = p.scaleY;
    if (all || p.rotation != last.rotation)
        o.rotation = p.rotation;
    if (all || p.alpha != last.alpha)
        o.alpha = p.alpha;
    // A new child keeps its own visibility (a resting clip hides itself) unless the key hides it.
    if (all ? !p.visible : p.visible != last.visible)
        o.visible = p.visible;
    if (all || !sameColor(p.color, last.color))
        o.colorTransform = p.color;
    // Every value is recorded, even a visibility that was not passed on, so the next call compares
    // timeline with timeline.
    last = p;
}

// Both ends of a span are inclusive and the first match wins. A gap gives -1, the same value an
// empty slot carries.
int spanAt(const TimelineLayer& layer, int frame)
{
    for (size_t i = 0; i < layer.spans.size(); ++i)
        if (layer.spans[i].from <= frame && frame <= layer.spans[i].to)
            return int(i);
    return -1;
}
} // namespace

MovieClip::MovieClip() : timeline_(singleFrame()) {}

MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline)
{
    // The old children must go while the old slots still point to them; the assign below forgets
    // them.
    for (auto& s : slots_)
        dropChild(s);
    timeline_ = timeline ? std::move(timeline) : singleFrame();
    // applyContent indexes slots_ by layer, so the sizes must match. Fresh slots hold span -1,
    // which makes each layer with a span on frame 1 build its child.
    slots_.assign(timeline_->layers.size(), Slot{});
    currentFrame_ = 1;
    ++moves_;
    playing_ = timeline_->playsAtStart && timeline_->totalFrames > 1;
    applyContent(1);
    // A resting clip waits on frame 1, stopped and hidden; enterFrame shows it again when it
    // leaves that frame.
    if (timeline_->rest) {
        playing_ = false;
        visible = false;
    }
    // The scripts are only marked here, so frame scripts added right after this call still take
    // part in frame 1's run.
    scriptsDue_ = true;
    noteTimelineDue();
}

void MovieClip::noteTimelineDue()
{
    // Only a change is reported, with counted_ holding what was last said, so repeated calls do
    // not count the clip twice.
    bool due = scriptsDue_ || (playing_ && timeline_->totalFrames > 1);
    if (due != counted_) {
        counted_ = due;
        countTimelinesDue(1, due);
    }
}

std::string MovieClip::currentLabel() const
{
    // The last match in list order wins, which is the nearest label only while the list is sorted
    // by frame. With labels at 1 and 10, frame 12 gives the one at 10.
    std::string found;
    for (auto& [name, frame] : timeline_->labels)
        if (frame <= currentFrame_)
            found = name;
    return found;
}

std::string MovieClip::currentFrameLabel() const
{
    for (auto& [name, frame] : timeline_->labels)
        if (frame == currentFrame_)
            return name;
    return {};
}

void MovieClip::play()
{
    // A single-frame clip never counts as playing after this, so it asks for no timeline passes.
    playing_ = timeline_->totalFrames > 1;
    noteTimelineDue();
}

void MovieClip::stop()
{
    playing_ = false;
    noteTimelineDue();
}

void MovieClip::gotoAndPlay(int frame) { gotoFrame(frame, true); }
void MovieClip::gotoAndStop(int frame) { gotoFrame(frame, false); }

void MovieClip::gotoAndPlay(const std::string& label)
{
    // Frames start at 1, so the 0 of an unknown label can serve as the failure value.
    if (int f = resolveLabel(label))
        gotoFrame(f, true);
}

void MovieClip::gotoAndStop(const std::string& label)
{
    if (int f = resolveLabel(label))
        gotoFrame(f, false);
}

// Neither step wraps. At the first or last frame the go-to lands on the frame already shown and
// merely stops the clip.
void MovieClip::nextFrame() { gotoFrame(std::min(currentFrame_ + 1, totalFrames()), false); }
void MovieClip::prevFrame() { gotoFrame(std::max(currentFrame_ - 1, 1), false); }

int MovieClip::resolveLabel(const std::string& label) const
{
    int f = timeline_->frameOfLabel(label);
    if (f == 0) {
        std::string who = symbolName().empty() ? "clip '" + name + "'" : "symbol '" + symbolName() + "'";
        SymbolLog::error(who + ": unknown frame label '" + label + "'");
    }
    return f;
}

void MovieClip::gotoFrame(int frame, bool play)
{
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_ && scriptsDue_ && !inScripts_) {
        // The frame being left has not run its scripts yet (a new clip's frame 1): no frame
        // entered loses its scripts, so they come first.
        auto life = lifeToken();
        runDueScripts();
        // A script may have destroyed this clip, after which no member may be touched. If it only
        // moved the playhead, the requested go-to still follows and has the last word.
        if (life.expired())
            return;
    }
    // This comes before enterFrame so that the new frame can overrule it: the last frame of a
    // timeline that ends in Stop halts the clip even for gotoAndPlay.
    playing_ = play && totalFrames() > 1;
    noteTimelineDue();
    if (frame != currentFrame_)
        enterFrame(frame);
    // Inside a running script the mark is left for the loop in runDueScripts. A go-to to the frame
    // already shown also gets here and runs its scripts if they were still waiting.
    if (scriptsDue_ && !inScripts_)
        runDueScripts();
}

// Moves the playhead without running anything: scripts are left due, and the caller decides when
// they run.
void MovieClip::enterFrame(int frame)
{
    int from = currentFrame_;
    currentFrame_ = frame;
    ++moves_;
    applyContent(frame);
    const Timeline& t = *timeline_;
    if (t.rest) {
        // Returning to frame 1 puts the clip back to rest. Only leaving frame 1 shows it, so a
        // script that hides the clip on a later frame is not undone by the next one.
        if (frame == 1) {
            playing_ = false;
            visible = false;
        } else if (from == 1) {
            visible = true;
        }
    }
    if (t.end == TimelineEnd::Stop && frame == t.totalFrames)
        playing_ = false;
    scriptsDue_ = true;
    noteTimelineDue();
}

void MovieClip::dropChild(Slot& slot)
{
    // A child that code has removed or moved to another parent is no longer this clip's to drop.
    if (!owns(slot))
        return;
    if (hitArea.get() == slot.child.get())
        hitArea.reset();
    bury(removeChild(*slot.child.get()));
}

bool MovieClip::owns(const Slot& slot) const
{
    DisplayObject* c = slot.child.get();
    return c && c->parent() == this;
}

// The new child goes just below the lowest child of any higher layer. With layer 0 at index 0 and
// layer 2 at index 1, a child for layer 1 gets index 1 and pushes layer 2 up.
int MovieClip::insertIndexFor(int layer) const
{
    int above = -1;
    for (size_t l = size_t(layer) + 1; l < slots_.size(); ++l) {
        if (!owns(slots_[l]))
            continue;
        int i = getChildIndex(*slots_[l].child.get());
        if (above < 0 || i < above)
            above = i;
    }
    if (above >= 0)
        return above;
    int below = -1;
    for (int l = 0; l < layer; ++l)
        if (owns(slots_[size_t(l)]))
            below = std::max(below, getChildIndex(*slots_[size_t(l)].child.get()));
    // Timeline children sit under those added by code, as the editor's depths do.
    return below + 1;
}

void MovieClip::placeSpanChild(int layer, Slot& slot, const TimelineSpan& span, int frame)
{
    // A dummy name makes no object, only a remembered spot with its fraction cut towards zero:
    // 12.9 becomes 12 and -3.7 becomes -3. The slot stays empty, so later frames of the span do
    // not update the spot.
    if (isDummyName(span.name)) {
        ChildProps p = propsAt(span, frame);
        keepDummySpot(span.name, {std::trunc(p.x), std::trunc(p.y)});
        return;
    }
    std::unique_ptr<DisplayObject> obj = span.content && span.content->make ? span.content->make() : nullptr;
    if (!obj)
        return;
    obj->name = span.name;
    if (span.mouseEnabled)
        obj->mouseEnabled = *span.mouseEnabled;
    if (span.mouseChildren)
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj.get()))
            c->mouseChildren = *span.mouseChildren;
    if (span.blendMode)
        obj->blendMode = *span.blendMode;
    // A new slot has no earlier timeline values to compare with, hence the forced write.
    applyProps(*obj, propsAt(span, frame), slot.applied, true);
    DisplayObject& placed = addChildAt(std::move(obj), insertIndexFor(layer));
    slot.child = WeakRef<DisplayObject>(&placed);
    // The tap area turns into an unseen hit area, unless code has claimed it as a button.
    if (span.name == TAP_AREA && !tapAreaIsButton) {
        placed.visible = false;
        hitArea = slot.child;
    }
}

void MovieClip::applyContent(int frame)
{
    const Timeline& t = *timeline_;
    std::vector<size_t> created;
    for (size_t l = 0; l < t.layers.size(); ++l) {
        Slot& slot = slots_[l];
        int si = spanAt(t.layers[l], frame);
        // Children are tied to the span, not its content: two adjoining spans with the same
        // content still get a new child each. The old child is dropped before the slot is reset,
        // because the slot holds the only reference used to find it.
        if (si != slot.span) {
            dropChild(slot);
            slot = Slot{};
            slot.span = si;
            if (si >= 0) {
                placeSpanChild(int(l), slot, t.layers[l].spans[size_t(si)], frame);
                created.push_back(l);
            }
        } else if (si >= 0 && owns(slot)) {
            // NOTE: a child taken away by code stays away until its span starts again.
            applyProps(*slot.child.get(), propsAt(t.layers[l].spans[size_t(si)], frame), slot.applied, false);
        }
    }
    // Masks and scroll targets are looked up by name in a second pass, since the child they name
    // may sit on a later layer that did not exist yet during the first.
    for (size_t l : created) {
        const TimelineSpan& span = t.layers[l].spans[size_t(slots_[l].span)];
        if (!owns(slots_[l]))
            continue;
        if (!span.mask.empty())
            if (auto* m = getChildByName(span.mask))
                slots_[l].child.get()->setMask(m);
        if (!span.scrollTarget.empty())
            if (auto* bar = dynamic_cast<UIScrollBar*>(slots_[l].child.get()))
                bar->setScrollTarget(dynamic_cast<TextField*>(getChildByName(span.scrollTarget)));
    }
}

// Adding a script does not run it. If the current frame has already run its scripts, the new one
// waits until that frame is entered again.
void MovieClip::addFrameScript(int frame, std::function<void()> fn)
{
    if (fn)
        scripts_[frame] = std::move(fn);
    else
        scripts_.erase(frame);
}

void MovieClip::enterFrameTimeline()
{
    if (scriptsDue_) {
        // Frame 1 of a clip that has not met a timeline pass yet: its scripts come first.
        auto life = lifeToken();
        uint64_t before = moves_;
        runDueScripts();
        // A script that moved the playhead has already used this pass's step; advancing as well
        // would skip past the frame it chose.
        if (life.expired() || moves_ != before)
            return;
    }
    if (!playing_)
        return;
    const Timeline& t = *timeline_;
    int next = currentFrame_ + 1;
    // In a 10-frame timeline, 11 becomes 2 when it loops to frame 2 and 1 otherwise. A clip that
    // stopped at its end wraps to 1 too if play() starts it again.
    if (next > t.totalFrames)
        next = (t.end == TimelineEnd::LoopToFrame2 && t.totalFrames >= 2) ? 2 : 1;
    // A one-frame clip wraps onto itself; entering it again would rerun its scripts each pass.
    if (next != currentFrame_)
        enterFrame(next);
}

void MovieClip::runFrameScripts()
{
    if (scriptsDue_)
        runDueScripts();
}

void MovieClip::runDueScripts()
{
    // A nested call leaves the work to the loop already running, which keeps scripts from
    // interrupting each other within one clip.
    if (inScripts_)
        return;
    auto life = lifeToken();
    // Holds the timeline whose actions are being walked, in case a script puts another one on the
    // clip.
    std::shared_ptr<const Timeline> keep = timeline_;
    inScripts_ = true;
    int chain = 0;
    while (scriptsDue_) {
        // Cleared before the scripts run, so that a go-to made by one of them sets it again and
        // brings the loop round.
        scriptsDue_ = false;
        // A 5-frame clip may go round 21 times; the 22nd is reported and abandoned.
        if (++chain > timeline_->totalFrames + EXTRA_SCRIPT_CHAIN) {
            SymbolLog::error("symbol '" + symbolName() + "': frame scripts keep moving the playhead (stopped at frame " +
                             std::to_string(currentFrame_) + ")");
            break;
        }
        int frame = currentFrame_;
        uint64_t before = moves_;
        bool moved = false;
        auto acts = keep->actions.find(frame);
        if (acts != keep->actions.end()) {
            for (const FrameAction& a : acts->second) {
                runAction(a, frame);
                // The clip is gone, so not even inScripts_ may be reset.
                if (life.expired())
                    return;
                if (moves_ != before) {
                    moved = true;
                    break;
                }
            }
        }
        // The frame was left, so its remaining actions and its code script are skipped; the loop
        // goes on with the new frame.
        if (moved)
            continue;
        auto s = scripts_.find(frame);
        if (s != scripts_.end()) {
            // The copy keeps the function alive while it runs, even if it replaces or removes its
            // own entry.
            auto fn = s->second;
            fn();
            if (life.expired())
                return;
        }
    }
    inScripts_ = false;
    // The loop clears scriptsDue_ without reporting it, so the count is brought up to date here.
    noteTimelineDue();
}

DisplayObject* MovieClip::findPath(const std::string& path) const { return detail::findChildPath(*this, path); }

void MovieClip::runAction(const FrameAction& a, int frame)
{
    auto where = [&] { return "symbol '" + symbolName() + "' frame " + std::to_string(frame); };
    DisplayObject* obj = this;
    // An empty target means the clip itself.
    if (!a.target.empty()) {
        obj = findPath(a.target);
        if (!obj) {
            SymbolLog::error(where() + ": no child '" + a.target + "'");
            return;
        }
    }
    using K = FrameAction::Kind;
    // Visibility works on any display object, so it is settled before the cast that demands a
    // clip.
    if (a.kind == K::Hide || a.kind == K::Show) {
        obj->visible = a.kind == K::Show;
        return;
    }
    if (a.kind == K::Call) {
        if (!obj->callOperation(a.operation))
            SymbolLog::error(where() + ": no enclosing object offers operation '" + a.operation + "'");
        return;
    }
    auto* clip = dynamic_cast<MovieClip*>(obj);
    if (!clip) {
        SymbolLog::error(where() + ": child '" + a.target + "' is not a timeline clip");
        return;
    }
    switch (a.kind) {
    case K::Stop:
        clip->stop();
        break;
    case K::Play:
        clip->play();
        break;
    case K::GotoAndPlay:
        // A label takes precedence over the frame number. If the target is this clip, the new
        // frame's scripts wait for the running loop; another clip that is not in its own scripts
        // runs them before this returns.
        if (a.label.empty())
            clip->gotoAndPlay(a.frame);
        else
            clip->gotoAndPlay(a.label);
        break;
    case K::GotoAndStop:
        if (a.label.empty())
            clip->gotoAndStop(a.frame);
        else
            clip->gotoAndStop(a.label);
        break;
    default:
        break;
    }
}

} // namespace rt
