#pragma once
#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scheduler.h"

#include <gtest/gtest.h>

namespace nltest {

// A virtual clock and the two frame-thread steps the stage runs each frame (the queue from the
// workers, then the due delayed calls), so services can be driven frame by frame.
struct FrameLoop : ::testing::Test {
    rt::VirtualClock clock;

    void SetUp() override
    {
        rt::setClock(&clock);
        rt::Scheduler::instance().clearAll();
        rt::MainThreadQueue::instance().drain();
    }
    void TearDown() override
    {
        rt::MainThreadQueue::instance().drain();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }
    // Runs frames of 1000/24 ms until `ms` have passed, then one more drain.
    void frames(double ms)
    {
        const double step = 1000.0 / 24.0;
        for (double t = 0; t < ms; t += step) {
            clock.advance(step);
            rt::MainThreadQueue::instance().drain();
            rt::Scheduler::instance().runDue(clock.monotonicMs());
        }
        rt::MainThreadQueue::instance().drain();
    }
};

} // namespace nltest
