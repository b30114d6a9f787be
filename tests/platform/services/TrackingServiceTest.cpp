/*
 * Drives the tracking service through its fake behaviour and checks the events that come back. The
 * service is a singleton, so the fixture clears its listeners and behaviour after a test and
 * drains the main thread queue on both sides of it. A test sets a behaviour, makes requests and
 * then drains the queue, which is when the answers reach the listeners and are recorded in seen as
 * "type text".
 */
#include "platform/MainThreadQueue.h"
#include "platform/services/TrackingService.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct TrackingServiceTest : ::testing::Test {
    TrackingService& service = TrackingService::instance();
    std::vector<std::string> seen;
    LifeGuard life;

    void SetUp() override
    {
        // Answers still queued from earlier work are run before the listeners exist, so they
        // cannot land in seen.
        MainThreadQueue::instance().drain();
        for (const char* type : {TrackingService::STATUS_CHANGE, TrackingService::IDENTIFIER_COMPLETE,
                                 TrackingService::IDENTIFIER_ERROR})
            service.addEventListener(type, [this](Event& e) { seen.push_back(e.type + " " + e.text); }, life);
    }
    void TearDown() override
    {
        // The listeners capture this fixture but the service outlives it, so they go first; the
        // drain then runs with nobody listening.
        service.removeAllEventListeners();
        service.setBehaviour({});
        MainThreadQueue::instance().drain();
    }
};
} // namespace

TEST_F(TrackingServiceTest, AnUndeterminedStatusAsksOnceAndReportsTheAnswer)
{
    TrackingService::FakeBehaviour b;
    b.answer = TrackingAuthorisation::Authorised;
    service.setBehaviour(b);
    EXPECT_EQ(service.status(), TrackingAuthorisation::Undetermined);
    service.requestAuthorisation();
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"trackingStatusChange authorized"}));
    EXPECT_EQ(service.status(), TrackingAuthorisation::Authorised);
    // The status is decided by now: the event is sent a second time, but the count of questions
    // stays at 1.
    service.requestAuthorisation();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(service.questionsAsked(), 1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TrackingServiceTest, ADecidedStatusIsReportedWithoutAsking)
{
    TrackingService::FakeBehaviour b;
    b.status = TrackingAuthorisation::Restricted;
    service.setBehaviour(b);
    service.requestAuthorisation();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(service.questionsAsked(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"trackingStatusChange restricted"}));
}

TEST_F(TrackingServiceTest, TheIdentifierFetchCompletesOrFails)
{
    TrackingService::FakeBehaviour b;
    b.identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    service.setBehaviour(b);
    service.requestIdentifier();
    service.setBehaviour({});
    service.requestIdentifier();
    MainThreadQueue::instance().drain();
    // The first answer was on its way when the behaviour changed, so only the second arrives.
    EXPECT_EQ(seen, (std::vector<std::string>{"advertisingIdentifierError no advertising identifier on this system"}));

    service.setBehaviour(b);
    seen.clear();
    service.requestIdentifier();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"advertisingIdentifierComplete 6D92078A-8246-4BA4-AE5B-76104861E7DC"}));
}
