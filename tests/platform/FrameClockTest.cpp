#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace rt;

namespace {

// Work that takes real time, as a slow listener in the window does; the virtual clock does not
// see it.
void slowWork() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }

// Delayed calls made from every phase of a frame, each doing slow work after it was made, and
// the frame each one ran in.
std::vector<std::string> deliveries(Clock& clock, VirtualClock* virtualClock)
{
    setClock(&clock);
    std::vector<std::string> log;
    int pass = 0;
    {
        Stage stage;
        auto& button = stage.addChild(std::make_unique<Sprite>());
        button.graphics.beginFill(0);
        button.graphics.drawRect(0, 0, 100, 100);
        auto at = [&](const std::string& what) { return [&log, &pass, what] { log.push_back(what + "@" + std::to_string(pass)); }; };
        Scheduler& s = Scheduler::instance();
        // The pointer manager delivers a press 1 ms after it.
        button.addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
            s.setTimeout(at("press+1"), 1, stage);
            slowWork();
        }, stage);
        stage.addFrameHandler([&] {
            if (pass != 1)
                return;
            s.setTimeout(at("handler+0"), 0, stage);
            s.setTimeout(at("handler+1"), 1, stage);
            s.setTimeout([&] {
                log.push_back("timer@" + std::to_string(pass));
                s.setTimeout(at("timer+1"), 1, stage);
                slowWork();
            }, 2, stage);
            slowWork();
        }, stage);
        stage.queuePointer(Stage::PointerAction::Down, 50, 50);
        for (pass = 1; pass <= 4; ++pass) {
            stage.runFrame();
            // A frame of the window or of the headless runner later.
            if (virtualClock)
                virtualClock->advance(1000.0 / 24);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 24));
        }
    }
    Scheduler::instance().clearAll();
    setClock(nullptr);
    return log;
}

} // namespace

TEST(FrameClock, TheRealAndTheVirtualClockDeliverEveryCallInTheSameFrame)
{
    SystemClock real;
    VirtualClock virtualTime;
    // In order of due time: the delays of the first pass count from its start.
    const std::vector<std::string> expected{"handler+0@2", "press+1@2", "handler+1@2", "timer@2", "timer+1@3"};
    EXPECT_EQ(deliveries(virtualTime, &virtualTime), expected);
    EXPECT_EQ(deliveries(real, nullptr), expected);
}

TEST(FrameClock, OutsideAPassDelaysCountFromTheClock)
{
    VirtualClock clock;
    setClock(&clock);
    {
        Stage stage;
        int ran = 0;
        stage.runFrame();
        // Time passes between two frames (the app was away): a call made now counts from now.
        clock.advance(60000);
        EXPECT_EQ(Scheduler::instance().now(), 60000);
        Scheduler::instance().setTimeout([&] { ++ran; }, 1000, stage);
        clock.advance(500);
        stage.runFrame();
        EXPECT_EQ(ran, 0);
        clock.advance(500);
        stage.runFrame();
        EXPECT_EQ(ran, 1);
    }
    Scheduler::instance().clearAll();
    setClock(nullptr);
}
