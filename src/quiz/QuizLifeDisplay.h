#pragma once
#include "platform/MovieClip.h"

#include <array>
#include <cstdint>

// The lives of the current challenge: one icon per life, lit while the life is left.
class QuizLifeDisplay : public rt::MovieClip {
public:
    static constexpr std::int32_t LIFE_NUM_MAX = 12;

    QuizLifeDisplay();

    // Shows the first maxNum icons.
    void _init(std::int32_t maxNum);
    // Lights the first num icons and shows the rest as lost (hidden icons too).
    void update(std::int32_t num);

    rt::MovieClip& life(std::int32_t i) const { return *lifes_[static_cast<std::size_t>(i)]; }

private:
    std::array<rt::MovieClip*, LIFE_NUM_MAX> lifes_{};
};
