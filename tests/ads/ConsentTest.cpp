#include "ads/AdManager.h"
#include "ads/AppFixture.h"
#include "ads/InterAdMC.h"
#include "platform/TextField.h"
#include "platform/UIScrollBar.h"

using adstest::AppFixture;

namespace {
struct Consent : AppFixture {
    int maxCalls(const char* function) const { return max.native ? max.native->count(function) : 0; }
    int sdkStarts() const { return maxCalls("TWKMaxInitializeSdk"); }
    void leaveTitle()
    {
        main->sceneController->toScene(*main->scenes.game);
        waitForScene(main->scenes.game);
    }
};
} // namespace

TEST_F(Consent, OnAndroidThePopupOpensAtTheTitlesStartWithItsWordingInAScrollingField)
{
    boot();
    ConsentPop* pop = consent();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->pop->visible);
    EXPECT_TRUE(pop->background->visible);
    EXPECT_EQ(main->getChildIndex(*pop), main->numChildren() - 1);
    // No question on Android, and no advertising id before the player agreed.
    EXPECT_FALSE(optIn().shouldShowOptInDialogs());
    EXPECT_FALSE(optIn().idfa().has_value());
    EXPECT_EQ(rt::TrackingService::instance().identifierRequests(), 0);
    EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 0);
    // The wording is longer than its field; the bar beside it scrolls it.
    EXPECT_GT(pop->consentText->maxScrollY(), 0);
    EXPECT_EQ(pop->scrollBar->scrollTarget(), pop->consentText);
    rt::Rectangle text = pop->consentText->getBounds(stage.get());
    stage->queuePointer(rt::Stage::PointerAction::Down, text.x + 100, text.y + 300);
    frames(1);
    stage->queuePointer(rt::Stage::PointerAction::Move, text.x + 100, text.y + 100);
    frames(1);
    stage->queuePointer(rt::Stage::PointerAction::Up, text.x + 100, text.y + 100);
    frames(1);
    EXPECT_NEAR(pop->consentText->scrollY(), 200, 0.01);
    // Nothing of the mediation runs before consent.
    EXPECT_EQ(sdkStarts(), 0);
}

TEST_F(Consent, AgreeingIsStoredForGoodStartsTheAdvertsAndShowsTheBanner)
{
    boot();
    ASSERT_NE(consent(), nullptr);
    tap(*consent()->agreeButton);
    EXPECT_EQ(consent(), nullptr);
    EXPECT_EQ(stored("consentAccepted"), 1);
    EXPECT_TRUE(main->adManager->isConsentGiven());
    // The id is fetched now (the stand-in has none, so ""), and the SDK starts with it.
    EXPECT_EQ(rt::TrackingService::instance().identifierRequests(), 1);
    ASSERT_EQ(sdkStarts(), 1);
    ASSERT_TRUE(optIn().idfa().has_value());
    EXPECT_EQ(*optIn().idfa(), "");
    max.native->send("didInitializeSdk", "");
    frames(2);
    EXPECT_GE(maxCalls("TWKMaxShowBanner"), 1);
    // Later titles of the run and later runs ask no more; the own full-screen ad starts instead.
    main->sceneController->toScene(*main->scenes.title);
    waitForScene(main->scenes.title);
    EXPECT_EQ(consent(), nullptr);
    EXPECT_FALSE(optIn().showConsentDialog());
    boot();
    EXPECT_EQ(consent(), nullptr);
    EXPECT_EQ(main->adManager->zengamenCnt, 1);
}

TEST_F(Consent, RefusingEndsTheAppAfterStoringTheAnswerSoTheNextStartAsksAgain)
{
    boot();
    ASSERT_NE(consent(), nullptr);
    tap(*consent()->disagreeButton);
    EXPECT_TRUE(rt::Application::instance().exitRequested());
    EXPECT_EQ(rt::Application::instance().exitCode(), 0);
    EXPECT_EQ(consent(), nullptr);
    EXPECT_EQ(stored("consentAccepted"), 0);
    EXPECT_TRUE(main->sceneController->switching()); // the handler ran to its end: back to the title
    EXPECT_FALSE(main->adManager->isConsentGiven());
    EXPECT_EQ(sdkStarts(), 0);
    boot();
    EXPECT_NE(consent(), nullptr);
}

TEST_F(Consent, OnIos145TheQuestionIsAskedOnLeavingTheTitleAndThePopupFollowsItsAnswer)
{
    for (auto answer : {rt::TrackingAuthorisation::Denied, rt::TrackingAuthorisation::Authorised}) {
        SCOPED_TRACE(rt::TrackingService::word(answer));
        device("ios", "iPhone OS 14.5");
        rt::TrackingService::FakeBehaviour b;
        b.answer = answer;
        b.identifier = answer == rt::TrackingAuthorisation::Authorised ? "6D92078A-8246-4BA4-AE5B-76104861E7DC" : "";
        rt::TrackingService::instance().setBehaviour(b);
        boot();
        // A fresh install on the title: no question, no id, no popup, no banner, no SDK.
        EXPECT_TRUE(optIn().shouldShowOptInDialogs());
        EXPECT_FALSE(optIn().idfa().has_value());
        EXPECT_EQ(consent(), nullptr);
        frames(48);
        EXPECT_EQ(maxCalls("TWKMaxShowBanner"), 0);
        EXPECT_EQ(sdkStarts(), 0);
        EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 0);

        leaveTitle();
        EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 1);
        EXPECT_FALSE(optIn().shouldShowOptInDialogs());
        EXPECT_EQ(stored("idfaauthorized"), 1);
        EXPECT_FALSE(optIn().idfa().has_value()); // it waits for the consent
        ASSERT_NE(consent(), nullptr); // over the scene that follows the title
        // The resume the system causes after the question shows no interstitial, once.
        EXPECT_TRUE(optIn().dialogDisplayed);
        main->mainShori->deactivate(false);
        main->mainShori->activate(false);
        EXPECT_FALSE(optIn().dialogDisplayed);
        EXPECT_FALSE(main->adManager->_is_disp_interAdMC());
        // Leaving the title again asks nothing more.
        main->sceneController->toScene(*main->scenes.title);
        waitForScene(main->scenes.title);
        leaveTitle();
        EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 1);
        tap(*consent()->agreeButton);
        EXPECT_EQ(stored("consentAccepted"), 1);
        ASSERT_TRUE(optIn().idfa().has_value());
        EXPECT_EQ(*optIn().idfa(), b.identifier);
        EXPECT_EQ(sdkStarts(), 1); // the id and the consent are both there
        freshData();
    }
}

TEST_F(Consent, WhereNoQuestionComesThePopupOpensAtTheFirstTitleAndTheIdFollowsTheAgreement)
{
    struct Case {
        const char* device;
        const char* os;
        rt::TrackingAuthorisation status;
    } cases[] = {
        {"ios", "iPhone OS 14.4", rt::TrackingAuthorisation::Undetermined},
        {"linux", "", rt::TrackingAuthorisation::Undetermined},
        // Decided before the first start (tracking switched off in the settings): counts as
        // answered, or no popup and no advert would ever come.
        {"ios", "iPhone OS 17.2", rt::TrackingAuthorisation::Denied},
        {"ios", "iPhone OS 17.2", rt::TrackingAuthorisation::Restricted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.os + " " + rt::TrackingService::word(c.status));
        device(c.device, c.os);
        rt::TrackingService::FakeBehaviour b;
        b.status = c.status;
        rt::TrackingService::instance().setBehaviour(b);
        boot();
        EXPECT_FALSE(optIn().shouldShowOptInDialogs());
        EXPECT_FALSE(optIn().idfa().has_value());
        ASSERT_NE(consent(), nullptr);
        EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 0);
        EXPECT_EQ(stored("idfaauthorized"), c.status == rt::TrackingAuthorisation::Undetermined ? 0 : 1);
        tap(*consent()->agreeButton);
        frames(1);
        EXPECT_TRUE(optIn().idfa().has_value());
        leaveTitle();
        EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 0);
        EXPECT_EQ(rt::TrackingService::instance().identifierRequests(), 1);
        freshData();
    }
}
