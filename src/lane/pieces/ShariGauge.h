#pragma once
#include "platform/TextField.h"
#include "shell/GaugeVertical.h"

// The rice dispenser's stock gauge (268 units full), shown while the dispenser works.
class ShariGauge : public GaugeVertical {
public:
    static constexpr int32_t HEIGHT_FULL = 268;
    ShariGauge();
    // Writes the capacity into the text only when one is given.
    void update(int32_t point, uint32_t pointMax = 0) override;
    void _set();
    void _del();
    bool isActive() const { return stat_ == 1; }

    rt::TextField* shariNum_text = nullptr;

private:
    int32_t stat_ = 0;
};
