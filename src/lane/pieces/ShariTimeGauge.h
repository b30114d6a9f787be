#pragma once
#include "platform/TextField.h"
#include "shell/GaugeHorizontal.h"

// The dispenser panel's countdown bar (155 units full) with its minutes-and-seconds text.
class ShariTimeGauge : public GaugeHorizontal {
public:
    static constexpr uint32_t WIDTH_FULL = 155;
    ShariTimeGauge();
    void display() override;

    rt::TextField* timeLimit_text = nullptr;
};
