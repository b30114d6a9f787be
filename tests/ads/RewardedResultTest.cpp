/*
 * Checks when AdManager answers a rewarded request, with neither an SDK started nor a video
 * loaded, so the answer is FAILED. record() supplies a callback that appends to results, and
 * frame() moves the virtual clock by a 24th of a second before running the stage. The clock has to
 * be installed before the stage and the facade are built.
 */
#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct RewardedResult : ::testing::Test {
    rt::VirtualClock clock;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<AdManager> ads;
    std::vector<std::string> results;

    void SetUp() override
    {
        rt::setClock(&clock);
        stage = std::make_unique<rt::Stage>();
        ads = std::make_unique<AdManager>();
    }
    void TearDown() override
    {
        ads.reset();
        stage.reset();
        // The scheduler is a process-wide instance, so leftover timers would otherwise run in a
        // later test.
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }
    void frame()
    {
        clock.advance(1000.0 / 24);
        stage->runFrame();
    }
    AdManager::ResultCallback record()
    {
        return [this](const std::string& r) { results.push_back(r); };
    }
};

TEST_F(RewardedResult, AnswersOnceOnALaterFrameFromEveryPhaseOfTheCall)
{
    // Called between frames, from a frame handler and from a delayed call (the timers phase).
    ads->playRewardedAd("LotsOfShari", record());
    EXPECT_TRUE(results.empty());
    uint64_t id = stage->addFrameHandler([this] { ads->playRewardedAd("FeverAgain", record()); }, *ads);
    frame();
    stage->removeFrameHandler(id);
    rt::Scheduler::instance().setTimeout([this] {
        // Compared with the count just before the call because the two earlier requests may
        // already have answered by now.
        size_t before = results.size();
        ads->playRewardedAd("MassFestival", record());
        EXPECT_EQ(results.size(), before);
    }, 0, *ads);
    for (int i = 0; i < 4; ++i)
        frame();
    // Three requests give exactly three entries: a missing answer or a repeated one would change
    // the length.
    EXPECT_EQ(results, (std::vector<std::string>(3, VideoAdResult::FAILED)));
}

TEST_F(RewardedResult, AResultIsDroppedWithTheFacadeAndRestartsTheRewardClock)
{
    ads->playRewardedAd("LotsOfShari", record());
    ads.reset();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(results.empty());

    ads = std::make_unique<AdManager>();
    clock.advance(5000);
    // 5000 ms on the virtual clock read as 5 seconds. The request below must bring this to 0; two
    // more frames add only about 83 ms, so without a restart it would still read 5.
    EXPECT_EQ(ads->getLastRewardVideoSec(), 5);
    ads->playRewardedAd("LotsOfShari", record());
    frame();
    frame();
    EXPECT_EQ(ads->getLastRewardVideoSec(), 0);
}

} // namespace
