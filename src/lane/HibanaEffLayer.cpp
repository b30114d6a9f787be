/*
 * Lights random sparks out of a fixed set of children and keeps them burning step by step.
 * display() starts sparks and shows the layer; play_loop() adds the loop's sparks, advances the
 * burning ones and hides the layer once none burn.
 */
#include "lane/HibanaEffLayer.h"

#include "lane/HibanaEffect.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Random.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <string>
#include <vector>

HibanaEffLayer::HibanaEffLayer()
{
    PieceLibrary::get().populate(*this, "HibanaEffLayer");
    for (int32_t i = 0; i < EFFECT_NUM; ++i)
        effects_[static_cast<size_t>(i)] = &rt::child<HibanaEffect>(*this, "effect" + std::to_string(i));
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

int32_t HibanaEffLayer::activeCount() const
{
    int32_t n = 0;
    for (const HibanaEffect* e : effects_)
        n += e->isActive() ? 1 : 0;
    return n;
}

void HibanaEffLayer::display(uint32_t num)
{
    if (num > static_cast<uint32_t>(EFFECT_NUM))
        num = EFFECT_NUM;
    if (num == 0)
        return;
    active_ = true;
    visible = true;
    // Indices not yet picked in this call; erasing each pick keeps one spark from being chosen
    // twice, so `num` different sparks start.
    std::vector<int32_t> left;
    for (int32_t i = 0; i < EFFECT_NUM; ++i)
        left.push_back(i);
    for (uint32_t k = 0; k < num; ++k) {
        // With 12 left, a draw of 0.5 gives 6; the clamp keeps a draw of 1.0 inside the list.
        auto pick = static_cast<size_t>(rt::randomDouble() * static_cast<double>(left.size()));
        if (pick >= left.size())
            pick = left.size() - 1;
        // A spark still burning starts again.
        effects_[static_cast<size_t>(left[pick])]->_set();
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void HibanaEffLayer::play_loop()
{
    if (loopFlg_) {
        // Three steps only count up; the fourth lights a spark.
        if (loopCnt_ < LOOP_DISPLAY_CNT_MAX) {
            ++loopCnt_;
        } else {
            loopCnt_ = 0;
            display(1);
        }
    }
    if (!active_)
        return;
    bool any = false;
    for (HibanaEffect* e : effects_) {
        if (!e->isActive())
            continue;
        any = true;
        e->play_loop();
    }
    // Hidden in the step after the one in which the last spark ended.
    if (!any) {
        active_ = false;
        visible = false;
    }
}
