/*
 * Lets pointer tests drive a stage by hand: they queue presses, moves and releases, then call
 * frame to advance the virtual time and run the stage.
 */
#pragma once
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A stage on a virtual clock that moves one 24 fps frame per pass.
struct PointerFixture : ::testing::Test {
    rt::VirtualClock clock;
    std::unique_ptr<rt::Stage> stage;

    void SetUp() override
    {
        // The clock is installed before the stage is built, so the stage never exists on another
        // clock.
        rt::setClock(&clock);
        stage = std::make_unique<rt::Stage>();
    }
    void TearDown() override
    {
        // The stage goes first, while its clock is still installed. Leftover scheduled work is
        // cleared next, and the pointer to the clock member is dropped last.
        stage.reset();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // Time moves before the pass, by about 41.67 ms, so the pass sees the new time.
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    void down(double x, double y) { stage->queuePointer(rt::Stage::PointerAction::Down, x, y); }
    void move(double x, double y) { stage->queuePointer(rt::Stage::PointerAction::Move, x, y); }
    void up(double x, double y) { stage->queuePointer(rt::Stage::PointerAction::Up, x, y); }

    static std::unique_ptr<rt::Sprite> box(double x, double y, double w, double h, const std::string& name)
    {
        auto s = std::make_unique<rt::Sprite>();
        s->name = name;
        s->x = x;
        s->y = y;
        s->graphics.beginFill(0x808080);
        // Drawn from the local origin and placed by x and y: box(500, 300, 80, 80) spans 500 to
        // 580 across in its parent.
        s->graphics.drawRect(0, 0, w, h);
        return s;
    }
};
