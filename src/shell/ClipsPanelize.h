#pragma once
#include "platform/DisplayObject.h"

#include <cstdint>
#include <vector>

// Slides a group of clips in a straight line between their home positions and home + offset,
// over a fixed number of frames; the step after the last movement settles the state and sets
// the end positions exactly.
class ClipsPanelize {
public:
    static constexpr std::int32_t STAT_OPENED = 0;
    static constexpr std::int32_t STAT_CLOSING = 1;
    static constexpr std::int32_t STAT_CLOSED = 2;
    static constexpr std::int32_t STAT_OPENING = 3;

    ClipsPanelize(std::int32_t closedXDef, std::int32_t closedYDef, std::int32_t openFrames, std::int32_t closeFrames);

    void _regist(rt::DisplayObject* mc);
    void _open();
    void _close();
    void _closed();
    void play_loop();
    std::int32_t stat() const { return stat_; }

private:
    void placeAll(bool closed);

    std::vector<rt::WeakRef<rt::DisplayObject>> clips_;
    std::vector<rt::Point> clipMovedPoints_;
    std::vector<rt::Point> clipStdPoints_;
    std::int32_t closedXDef_;
    std::int32_t closedYDef_;
    std::int32_t openFrames_;
    std::int32_t closeFrames_;
    double closeXDefPerFrame_;
    double closeYDefPerFrame_;
    double openXDefPerFrame_;
    double openYDefPerFrame_;
    std::int32_t openFrameCnt_ = 0;
    std::int32_t closeFrameCnt_ = 0;
    std::int32_t stat_ = STAT_OPENED;
};
