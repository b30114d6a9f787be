#pragma once
#include "platform/Clock.h"

namespace rt {

// The system clock of a windowed run, plus the time a script let pass while the app was away.
class SkippableClock final : public Clock {
public:
    double epochMs() const override { return system_.epochMs() + skipped_; }
    double monotonicMs() const override { return system_.monotonicMs() + skipped_; }
    void skip(double ms) { skipped_ += ms; }

private:
    SystemClock system_;
    double skipped_ = 0;
};

} // namespace rt
