/*
 * Plays the merge of two pieces into one and calls its owner back at the merge moment and at the
 * end. `_start` fills the holders and sets the frame counter, and `play_loop` advances the inner
 * clip and follows the target. The clip's own `_end` operation or a direct call finishes the
 * merge, with the merge callback first in either case.
 */
#include "lane/pieces/MergeMC.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/LaneSound.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"

MergeMC::MergeMC(std::function<void(int32_t)> completeFn, std::function<void(MergeMC&)> mergeFn, MCFactory* mcFactory)
    : completeFn_(std::move(completeFn)), mergeFn_(std::move(mergeFn)), mcFactory_(mcFactory)
{
    PieceLibrary::get().populate(*this, "MergeMC");
    _in = &rt::child<rt::MovieClip>(*this, "_in");
    tap_mc = &rt::child(*this, "tap_mc");
    tap_mc->visible = false;
    hitArea = tap_mc;
    registerOperation("_end", [this] { _end(); });
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

MergeMC::~MergeMC() = default;

void MergeMC::_delete()
{
    // The clip can still play after this, but it reports nothing and takes its pictures from the
    // shared factory.
    completeFn_ = nullptr;
    mergeFn_ = nullptr;
    mcFactory_ = nullptr;
}

void MergeMC::_start(int32_t index, int32_t nextSushiNo, rt::DisplayObject* targetMC)
{
    index_ = index;
    target_ = targetMC;
    stat_ = 1;
    visible = true;
    frameCnt_ = 2;
    _in->gotoAndStop(2);
    MCFactory* f = mcFactory_ ? mcFactory_ : MCFactory::getInstance();
    const char* holders[] = {"neta1", "neta2", "neta3"};
    for (int i = 0; i < 3; ++i) {
        auto* h = rt::findChild<rt::DisplayObjectContainer>(*_in, holders[i]);
        if (!h)
            continue;
        h->removeChildren();
        // The middle holder gets the result and the outer two the level below: for 5 they hold 4,
        // 5 and 4.
        int32_t no = i == 1 ? nextSushiNo : nextSushiNo - 1;
        if (auto mc = f ? f->getMC_SUSHI(no) : nullptr)
            h->addChild(std::move(mc));
    }
    mouseEnabled = false;
    merged_ = false;
}

void MergeMC::mergeMoment()
{
    merged_ = true;
    mouseEnabled = true;
    LaneSound::playSE(LaneSound::SYSTEM_MERGE);
    if (mergeFn_) {
        // A copy is called because the callback may use `_delete`, which would otherwise destroy
        // the function while it runs.
        auto fn = mergeFn_;
        fn(*this);
    }
}

void MergeMC::play_loop()
{
    if (stat_ != 1)
        return;
    // The frame change and the merge callback can both end the merge or destroy this clip, so this
    // reference is tested after each before any member is used.
    rt::WeakRef<MergeMC> self(this);
    int32_t frame = frameCnt_;
    ++frameCnt_;
    // Frame 37 ends the merge from inside the go-to; nothing of this step is left after that.
    _in->gotoAndStop(frame);
    if (!self || stat_ != 1)
        return;
    // Counting starts at 2, so the 13th call brings the counter to 15 while frame 14 is on screen.
    if (frameCnt_ == MERGE_FRAME)
        mergeMoment();
    if (!self || stat_ != 1)
        return;
    if (rt::DisplayObject* t = target_.get()) {
        x = t->x;
        y = t->y;
    }
}

void MergeMC::_end()
{
    // An ended merge stays ended: the clip's own frame 37 and a tap must not finish it twice.
    if (stat_ != 1)
        return;
    // An end before the merge moment still runs that moment first, so the owner does not miss it.
    if (frameCnt_ < MERGE_FRAME)
        mergeMoment();
    // The state is cleared before the callback, so a new merge started inside it is not switched
    // off again.
    stat_ = 0;
    visible = false;
    mouseEnabled = false;
    if (completeFn_) {
        auto fn = completeFn_;
        fn(index_);
    }
}
