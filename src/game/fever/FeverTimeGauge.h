/*
 * Declares a gauge of dots that fills up in an opening animation and is then set from a used
 * amount and its maximum.
 */
#pragma once
#include "platform/MovieClip.h"

#include <array>
#include <cstdint>

// The eight dots that run down during the fever's 15-second main phase.
class FeverTimeGauge : public rt::MovieClip {
public:
    static constexpr int32_t DOTS_NUM = 8;
    static constexpr int32_t DOTS_KANKAKU = 40;
    // Two steps for each dot; above twice DOTS_NUM the animation would index past the array.
    static constexpr int32_t SET_ANIME_FRAMES = 16;
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    FeverTimeGauge();
    void _set();
    void play_loop_setAnime();
    void update(int32_t value, int32_t valueMax);
    bool isActive() const { return stat_ == STAT_ACTIVE; }
    bool isLit(int32_t i) const;

private:
    void light(int32_t i, bool on);

    // Plain pointers to dots that this clip owns as its children.
    std::array<rt::MovieClip*, DOTS_NUM> dots_{};
    bool setAnimeFlg_ = false;
    int32_t setAnimeCnt_ = 0;
    int32_t stat_ = STAT_DEACTIVE;
};
