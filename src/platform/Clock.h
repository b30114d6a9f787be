#pragma once
#include <cstdint>

namespace rt {

// The two clocks of the platform: the device clock (epoch milliseconds, may jump when the user
// sets it) and a monotonic millisecond clock since start. Both are injectable; the headless
// runner installs a virtual clock that moves 1000/24 ms a frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double epochMs() const = 0;
    virtual double monotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double epochMs() const override;
    double monotonicMs() const override;

private:
    int64_t startNs_;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double epochStartMs = 1798372800000.0) : epoch_(epochStartMs) {}
    double epochMs() const override { return epoch_; }
    double monotonicMs() const override { return mono_; }
    // Time passes for both clocks.
    void advance(double ms)
    {
        epoch_ += ms;
        mono_ += ms;
    }
    // The user sets the device clock; the monotonic clock does not move.
    void setEpoch(double ms) { epoch_ = ms; }

private:
    double epoch_;
    double mono_ = 0;
};

// The process's clock; SystemClock unless a test or the headless runner installed another.
Clock& clock();
void setClock(Clock* c); // nullptr restores the system clock

// Whole milliseconds since start, as the game reads its timer. 64 bits: a game left running for
// 25 days passes what an int holds.
inline int64_t getTimer() { return static_cast<int64_t>(clock().monotonicMs()); }

} // namespace rt
