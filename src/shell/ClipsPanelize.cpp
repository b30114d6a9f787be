/*
 * Moves the registered clips by an equal step at each play_loop call and uses the stored end
 * positions to begin and finish exactly. _open and _close only set the state and the starting
 * place; the movement depends on play_loop being called once per frame.
 */
#include "shell/ClipsPanelize.h"

// Frame counts of 0 or less become 1, which keeps the divisions below valid. With an offset of 100
// and 4 closing frames, each closing step adds 25; opening steps have the opposite sign.
ClipsPanelize::ClipsPanelize(std::int32_t closedXDef, std::int32_t closedYDef, std::int32_t openFrames,
                             std::int32_t closeFrames)
    : closedXDef_(closedXDef), closedYDef_(closedYDef), openFrames_(openFrames <= 0 ? 1 : openFrames),
      closeFrames_(closeFrames <= 0 ? 1 : closeFrames)
{
    closeXDefPerFrame_ = static_cast<double>(closedXDef_) / closeFrames_;
    closeYDefPerFrame_ = static_cast<double>(closedYDef_) / closeFrames_;
    openXDefPerFrame_ = -static_cast<double>(closedXDef_) / openFrames_;
    openYDefPerFrame_ = -static_cast<double>(closedYDef_) / openFrames_;
}

void ClipsPanelize::_regist(rt::DisplayObject* mc)
{
    if (!mc)
        return;
    // The three vectors share one index, so a dead clip keeps its slot and is skipped. The
    // position now is taken as home.
    clips_.emplace_back(mc);
    clipStdPoints_.push_back({mc->x, mc->y});
    clipMovedPoints_.push_back({mc->x + closedXDef_, mc->y + closedYDef_});
}

void ClipsPanelize::placeAll(bool closed)
{
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (auto* c = clips_[i].get()) {
            const rt::Point& p = closed ? clipMovedPoints_[i] : clipStdPoints_[i];
            c->x = p.x;
            c->y = p.y;
        }
}

void ClipsPanelize::_open()
{
    if (stat_ == STAT_OPENED || stat_ == STAT_OPENING)
        return;
    stat_ = STAT_OPENING;
    openFrameCnt_ = 0;
    // Opening always starts from the closed place, so a clip caught halfway through closing jumps
    // there first.
    placeAll(true);
}

void ClipsPanelize::_close()
{
    if (stat_ == STAT_CLOSED || stat_ == STAT_CLOSING)
        return;
    stat_ = STAT_CLOSING;
    closeFrameCnt_ = 0;
    placeAll(false);
}

void ClipsPanelize::_closed()
{
    stat_ = STAT_CLOSED;
    placeAll(true);
}

void ClipsPanelize::play_loop()
{
    if (stat_ == STAT_CLOSING) {
        if (closeFrameCnt_ < closeFrames_) {
            ++closeFrameCnt_;
            for (auto& w : clips_)
                if (auto* c = w.get()) {
                    c->x += closeXDefPerFrame_;
                    c->y += closeYDefPerFrame_;
                }
        } else {
            // With 4 frames, calls one to four move the clips and the fifth lands here, where
            // exact positions replace any rounding error of the steps.
            closeFrameCnt_ = 0;
            stat_ = STAT_CLOSED;
            placeAll(true);
        }
    } else if (stat_ == STAT_OPENING) {
        if (openFrameCnt_ < openFrames_) {
            ++openFrameCnt_;
            for (auto& w : clips_)
                if (auto* c = w.get()) {
                    c->x += openXDefPerFrame_;
                    c->y += openYDefPerFrame_;
                }
        } else {
            openFrameCnt_ = 0;
            stat_ = STAT_OPENED;
            placeAll(false);
        }
    }
}
