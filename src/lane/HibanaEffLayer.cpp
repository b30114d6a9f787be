#include "lane/HibanaEffLayer.h"

#include "platform/Random.h"

#include <cmath>
#include <numbers>
#include <vector>

HibanaEffLayer::HibanaEffLayer()
{
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
    for (int32_t i = 0; i < HIBANA_NUM; ++i) {
        auto spark = std::make_unique<rt::Sprite>();
        double a = 2 * std::numbers::pi * i / HIBANA_NUM;
        spark->x = 290 * std::cos(a);
        spark->y = 290 * std::sin(a);
        spark->graphics.beginFill(0xFFD040, 1);
        spark->graphics.drawCircle(0, 0, 6);
        spark->graphics.endFill();
        spark->visible = false;
        sparks_[i] = &addChild(std::move(spark));
    }
}

int32_t HibanaEffLayer::activeCount() const
{
    int32_t n = 0;
    for (int32_t l : left_)
        n += l > 0 ? 1 : 0;
    return n;
}

bool HibanaEffLayer::startOne()
{
    std::vector<int32_t> idle;
    for (int32_t i = 0; i < HIBANA_NUM; ++i) {
        if (left_[i] <= 0)
            idle.push_back(i);
    }
    if (idle.empty())
        return false;
    auto pick = static_cast<size_t>(rt::randomDouble() * static_cast<double>(idle.size()));
    if (pick >= idle.size())
        pick = idle.size() - 1;
    int32_t i = idle[pick];
    left_[i] = SPARK_FRAMES;
    sparks_[i]->visible = true;
    visible = true;
    return true;
}

void HibanaEffLayer::display(int32_t count)
{
    for (int32_t k = 0; k < count && k < HIBANA_NUM; ++k) {
        if (!startOne())
            break;
    }
}

void HibanaEffLayer::play_loop()
{
    if (looping_ && ++loopCnt_ >= LOOP_BETWEEN) {
        loopCnt_ = 0;
        startOne();
    }
    for (int32_t i = 0; i < HIBANA_NUM; ++i) {
        if (left_[i] > 0 && --left_[i] == 0)
            sparks_[i]->visible = false;
    }
    if (activeCount() == 0)
        visible = false;
}
