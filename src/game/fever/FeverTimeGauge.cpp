/*
 * Lights a row of dots, either one by one as an opening animation or in proportion to what is left
 * of a value. _set darkens the row and arms the animation, play_loop_setAnime advances it a step
 * per call, and update sets all dots anew.
 */
#include "game/fever/FeverTimeGauge.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <cmath>

FeverTimeGauge::FeverTimeGauge()
{
    ScenePieces::get().populate(*this, "FeverTimeGauge");
    if (rt::DisplayObject* dummy = getChildByName("dummy"))
        removeChild(*dummy);
    for (int32_t i = 0; i < DOTS_NUM; ++i) {
        auto dot = ScenePieces::get().create("FeverGaugeDot");
        // Centres eight dots on the origin, from 40 * -3.5 = -140 to 140; the 3.5 must follow
        // DOTS_NUM.
        dot->x = DOTS_KANKAKU * (i - 3.5);
        dots_[static_cast<size_t>(i)] = &addChild(std::move(dot));
        light(i, false);
    }
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

void FeverTimeGauge::light(int32_t i, bool on)
{
    if (auto* in = dots_[static_cast<size_t>(i)]->getChildByName("_in"))
        in->visible = on;
}

bool FeverTimeGauge::isLit(int32_t i) const
{
    if (i < 0 || i >= DOTS_NUM)
        return false;
    auto* in = dots_[static_cast<size_t>(i)]->getChildByName("_in");
    return in && in->visible;
}

void FeverTimeGauge::_set()
{
    stat_ = STAT_ACTIVE;
    visible = true;
    for (int32_t i = 0; i < DOTS_NUM; ++i)
        light(i, false);
    setAnimeFlg_ = true;
    setAnimeCnt_ = 0;
}

void FeverTimeGauge::play_loop_setAnime()
{
    if (!setAnimeFlg_)
        return;
    if (setAnimeCnt_ >= SET_ANIME_FRAMES) {
        setAnimeFlg_ = false;
        return;
    }
    // Every second step lights a dot: count 0 lights dot 0 and count 14 lights dot 7.
    if (setAnimeCnt_ % 2 == 0)
        light(setAnimeCnt_ / 2, true);
    ++setAnimeCnt_;
}

void FeverTimeGauge::update(int32_t value, int32_t valueMax)
{
    if (valueMax <= 0)
        return;
    // Rounding up keeps the last dot lit until the value reaches its maximum: 14 of 15 gives 0.53,
    // so one dot, and 15 gives none.
    int32_t lit = static_cast<int32_t>(std::ceil(static_cast<double>(valueMax - value) / valueMax * DOTS_NUM));
    for (int32_t i = 0; i < DOTS_NUM; ++i)
        light(i, i < lit);
}
