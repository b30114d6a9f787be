#pragma once
#include "shell/GaugeHorizontal.h"

// How far the challenge has come: a bar stretched to question / challenge length of 215 px.
class QuizChallengeMeter : public GaugeHorizontal {
public:
    static constexpr std::uint32_t METER_WIDTH = 215;

    QuizChallengeMeter();
    // The bar's current width in pixels.
    double barWidth() const;
};
