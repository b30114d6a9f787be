#pragma once
#include <cstdint>
#include <functional>

// A countdown in frames: the function runs on the step after the count has reached its
// maximum, that is on the (maximum + 1)-th step after _start, and may start the counter again.
class FrameCounter {
public:
    static constexpr std::int32_t STAT_ACTIVE = 0;
    static constexpr std::int32_t STAT_DEACTIVE = 1;

    std::function<void()> timeupFunction;

    void _end() { stat_ = STAT_DEACTIVE; }
    void setCount(std::int32_t countMax, std::function<void()> fn = nullptr);
    void _start(std::int32_t countMax = -1, std::function<void()> fn = nullptr);
    void _pause() { pauseFlg_ = true; }
    void _resume() { pauseFlg_ = false; }
    void _reset();
    void play_loop();
    bool isActive() const { return stat_ == STAT_ACTIVE; }
    std::int32_t count() const { return count_; }
    std::int32_t countMax() const { return countMax_; }

private:
    std::int32_t count_ = 0;
    std::int32_t countMax_ = 0;
    std::int32_t stat_ = STAT_DEACTIVE;
    bool pauseFlg_ = false;
};
