#pragma once
#include <array>
#include <cstdint>
#include <optional>

// The last five positions of a board drag with the merge target seen at each, so that a drop
// just beside a target still merges onto it.
class HitLog {
public:
    static constexpr int32_t POINT_LOG_LENGTH = 5;
    static constexpr int32_t HIT_LOG_AREA_RADIUS = 50;

    struct Pos {
        int32_t x, y;
    };

    void updateLog(int32_t x, int32_t y, int32_t index = -1);
    int32_t getLastHitTargetIndex(int32_t x, int32_t y) const;

private:
    std::array<std::optional<Pos>, POINT_LOG_LENGTH> pointLog_{};
    std::array<int32_t, POINT_LOG_LENGTH> hitTargetIndex_{};
};
