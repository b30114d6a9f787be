/*
 * Checks that a call registered to run later is tied to the life of the owner passed with it. A
 * table gives each way of registering such a call the same signature, so the first test can put
 * the same set of owners through every entry and trigger them with one helper. The second test
 * covers a guard that is killed by hand while the object itself lives on. The scheduler,
 * main-thread queue and tween runner are shared by the whole process, so leftovers must be cleared
 * between cases.
 */
#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rt;

namespace {

// One way of registering something that runs later, and what makes it run.
struct LaterKind {
    const char* name;
    std::function<void(Stage&, Sprite& source, const Owner&, int& ran)> add;
};

const std::vector<LaterKind>& laterKinds()
{
    static const std::vector<LaterKind> kinds{
        {"listener", [](Stage&, Sprite& s, const Owner& o, int& ran) { s.addEventListener("ping", [&ran](Event&) { ++ran; }, o); }},
        {"setTimeout", [](Stage&, Sprite&, const Owner& o, int& ran) { Scheduler::instance().setTimeout([&ran] { ++ran; }, 10, o); }},
        {"setInterval", [](Stage&, Sprite&, const Owner& o, int& ran) { Scheduler::instance().setInterval([&ran] { ++ran; }, 10, o); }},
        {"frameHandler", [](Stage& st, Sprite&, const Owner& o, int& ran) { st.addFrameHandler([&ran] { ++ran; }, o); }},
        {"mainThreadPost", [](Stage&, Sprite&, const Owner& o, int& ran) { MainThreadQueue::instance().post([&ran] { ++ran; }, o); }},
        {"tweenSetter", [](Stage&, Sprite&, const Owner& o, int& ran) {
             auto t = std::make_unique<Tween>([&ran](double) { ++ran; }, o, nullptr, 0, 1, 5);
             ran = 0; // the first value is shown at once, while the owner still lives

             // The runner takes ownership, so the tween outlives this lambda and is stepped by the
             // frames that follow.
             TweenRunner::instance().adopt(std::move(t));
         }},
    };
    return kinds;
}

struct OwnerFixture : ::testing::Test {
    VirtualClock clock;
    void SetUp() override { setClock(&clock); }
    void TearDown() override
    {
        setClock(nullptr);
        Scheduler::instance().clearAll();
        MainThreadQueue::instance().drain();
    }
    // Sets off every kind at once: the event reaches the listener, 50 ms makes the 10 ms timers
    // due, and the frame runs the rest. An interval that is five periods late still counts one run
    // in that frame.
    void later(Stage& stage, Sprite& source)
    {
        source.dispatchEvent("ping");
        clock.advance(50);
        stage.runFrame();
    }
};

} // namespace

using Owners = OwnerFixture;

TEST_F(Owners, EveryLaterCallIsDroppedUnrunOnceItsOwnerIsGone)
{
    for (const LaterKind& k : laterKinds()) {
        Stage stage;
        Sprite& source = stage.addChild(std::make_unique<Sprite>());
        int ranDead = 0, ranGuard = 0, ranEmpty = 0, ranLiving = 0, ranProcess = 0;
        auto owner = std::make_unique<Sprite>();
        auto guard = std::make_unique<LifeGuard>();
        k.add(stage, source, *owner, ranDead);
        k.add(stage, source, *guard, ranGuard);
        k.add(stage, source, Owner(std::weak_ptr<void>()), ranEmpty);
        Sprite living;
        k.add(stage, source, living, ranLiving);
        k.add(stage, source, Owner::wholeProcess(), ranProcess);
        owner.reset();
        guard.reset();
        later(stage, source);
        EXPECT_EQ(ranDead, 0) << k.name << ": an object owner that died";
        EXPECT_EQ(ranGuard, 0) << k.name << ": a life guard that died";
        EXPECT_EQ(ranEmpty, 0) << k.name << ": an empty token is an owner already gone";
        EXPECT_EQ(ranLiving, 1) << k.name << ": a living owner";
        EXPECT_EQ(ranProcess, 1) << k.name << ": the whole process";
        // The process-owned interval would otherwise go on firing into a counter that dies with
        // this pass of the loop.
        Scheduler::instance().clearAll();
        for (int i = 0; i < 6; ++i) // the adopted tweens finish
            stage.runFrame();
    }
}

TEST_F(Owners, AKilledLifeGuardCutsOffWhatItRegisteredAndGuardsWhatComesAfter)
{
    Stage stage;
    LifeGuard guard;
    std::vector<std::string> ran;
    stage.addFrameHandler([&] { ran.push_back("before"); }, guard);
    // Killing drops the handler added so far but leaves the guard usable, so the next handler
    // registered with it runs normally.
    guard.kill();
    stage.addFrameHandler([&] { ran.push_back("after"); }, guard);
    stage.runFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}
