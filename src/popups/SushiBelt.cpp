/*
 * Runs a fixed pool of picture slots along the line between two markers and reuses a slot once it
 * has passed the end. The constructor measures the line, creates the slots and gives each its
 * first picture. After that play_loop has to run once a frame: it moves the active slots, retires
 * those past the end and brings back one idle slot at a time through issue.
 */
#include "popups/SushiBelt.h"

#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/HolderPicture.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/MyUtil.h"
#include "state/Pro.h"

#include <cmath>

SushiBelt::SushiBelt(const std::string& symbol)
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    lib.populate(*this, symbol);
    mouseEnabled = false;
    mouseChildren = false;
    auto& start = rt::child<rt::MovieClip>(*this, "start_marker");
    auto& end = rt::child<rt::MovieClip>(*this, "end_marker");
    startX_ = start.x;
    endX_ = end.x;
    // The slots stand where the start marker stands, at its size.
    double y = start.y, scaleX = start.scaleX, scaleY = start.scaleY;
    removeChild(start);
    removeChild(end);
    muki_ = startX_ < endX_ ? MUKI_RIGHT : MUKI_LEFT;

    // One slot for each full 90 units plus one: a line of 400 units gives floor(4.44) + 1 = 5
    // slots.
    auto count = static_cast<std::size_t>(std::floor(std::abs(endX_ - startX_) / CONTAINER_KANKAKU)) + 1;
    containers_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Slot& s = containers_[i];
        auto& clip = addChild(lib.create(CONTAINER_SYMBOL));
        clip.y = y;
        clip.scaleX = scaleX;
        clip.scaleY = scaleY;
        s.clip = &clip;
        s.picture = std::make_unique<HolderPicture>(clip, rt::findChild<rt::DisplayObject>(clip, "unknown_text"));
        issue(s, startX_ + CONTAINER_KANKAKU * static_cast<double>(i));
    }
}

SushiBelt::~SushiBelt() = default;

void SushiBelt::issue(Slot& slot, double x)
{
    slot.sushiNo = MyUtil::xGetRandom(Pro::MERGE_LV_MIN, Pro::MERGE_LV_MAX_NORMAL);
    Main* m = Main::getInstance();
    slot.picture->set(m && m->bitmapDataMaster ? m->bitmapDataMaster->getSushiBd(slot.sushiNo) : nullptr);
    slot.clip->x = x;
    slot.clip->visible = true;
    slot.active = true;
}

bool SushiBelt::passedEnd(double x) const { return muki_ == MUKI_RIGHT ? x > endX_ : x < endX_; }

void SushiBelt::play_loop()
{
    for (Slot& s : containers_) {
        if (!s.active)
            continue;
        s.clip->x += DEF_PER_FRAME * muki_;
        // A slot standing exactly on endX_ still counts as on the belt.
        if (passedEnd(s.clip->x)) {
            s.clip->visible = false;
            s.active = false;
        }
    }
    // The first 19 calls only raise the counter from 0 to 19; the 20th resets it and issues. The
    // reset comes even when no slot is idle, so the next chance is then 20 calls later.
    if (frameCnt_ <= SET_INTERVAL_FRAMES) {
        ++frameCnt_;
        return;
    }
    frameCnt_ = 0;
    for (Slot& s : containers_)
        if (!s.active) {
            issue(s, startX_);
            break;
        }
}
