/*
 * Pins down the behaviour shared by popups, using probe popups made for the purpose: the slide and
 * fade, when a press counts, what happens behind another popup or under a child, and how a
 * rewarded video is answered. The fixture registers the probes and gathers their events in one
 * list, so an empty list means that nothing acted. Timing is checked step by step, 12 steps to
 * open and 8 to close, and a video's answer is given by the test at the moment it wants to
 * examine.
 */
#include "PopupFixture.h"
#include "ProbePops.h"

#include "ads/VideoAdResult.h"
#include "platform/Easing.h"

#include <cmath>

using namespace poptest;

namespace {
struct PopupPattern : PopupFixture {
    ProbePop* probe = nullptr;
    ProbeOtherPop* other = nullptr;
    ProbeFailPop* fail = nullptr;
    std::vector<std::string> events;

    void SetUp() override
    {
        PopupFixture::SetUp();
        // Loaded before the scene is entered, because the probes are registered inside that call.
        loadProbeSymbols();
        enter([this](PopTestScene& s) {
            probe = s.popupManager->regist<ProbePop>(0);
            other = s.popupManager->regist<ProbeOtherPop>(0);
            fail = s.popupManager->regist<ProbeFailPop>(0);
            RewardedVideo::setFailNotice<ProbeFailPop>();
        });
        probe->addEventListener(ProbePop::EVENT_OK, [this](rt::Event&) { events.push_back("ok"); }, *main);
        // These hooks are registered for the child in all four phases and are expected to stay
        // silent; an entry from one would upset the exact lists compared in the tests.
        for (auto e : {PopUpEvent::OPENING, PopUpEvent::OPENED, PopUpEvent::CLOSING, PopUpEvent::CLOSED})
            popups().registPopUpEvent<ProbeChildPop>(e, [this] { events.push_back("child hook"); });
    }
    // Opens the probe and runs its 12 opening steps.
    void openProbe()
    {
        popups().openPopUp<ProbePop>();
        frame(12);
        // Ends the whole test, since taps on a popup that is not open are ignored and every later
        // check would fail for a misleading reason.
        if (probe->stat != PopUp::STAT_OPENED)
            nltest::endTest("the probe is not open after 12 steps");
    }
    rt::DisplayObject& btn(GamePop& p, const std::string& path) { return nltest::need(p.findPart(path), path); }
};
} // namespace

TEST_F(PopupPattern, SlidesUpWhileFadingInAndIsOpenedOnTheTwelfthStep)
{
    popups().openPopUp<ProbePop>();
    // The starting values are set by openPopUp itself, before any frame has run.
    EXPECT_DOUBLE_EQ(probe->container->y, 200);
    EXPECT_DOUBLE_EQ(probe->alpha, 0);
    double lowest = 200;
    for (int k = 1; k <= 11; ++k) {
        frame();
        SCOPED_TRACE(k);
        EXPECT_EQ(probe->stat, PopUp::STAT_OPENING);
        // The fade is linear over 12 steps, so step 3 gives 0.25; the slide follows its own curve
        // from 200 with a change of -200 over the same steps.
        EXPECT_DOUBLE_EQ(probe->alpha, k / 12.0);
        EXPECT_DOUBLE_EQ(probe->container->y, rt::Ease::backEaseOut(k, 200, -200, 12));
        // Keeps the smallest y seen, as the overshoot lies somewhere between the steps and the
        // final position alone would not show it.
        lowest = std::min(lowest, probe->container->y);
    }
    EXPECT_LT(lowest, 0) << "the back ease passes above its rest and settles";
    frame();
    EXPECT_EQ(probe->stat, PopUp::STAT_OPENED);
    EXPECT_DOUBLE_EQ(probe->alpha, 1);
    EXPECT_DOUBLE_EQ(probe->container->y, 0);
    EXPECT_DOUBLE_EQ(probe->findPart("fixed")->y, 0) << "children outside do not slide";
}

TEST_F(PopupPattern, SlidesDownLinearlyAndIsClosedOnTheEighthStep)
{
    openProbe();
    tapAndStep(btn(*probe, "close_btn"));
    ASSERT_EQ(probe->stat, PopUp::STAT_CLOSING);
    // The press acted after the popup's own step of this frame: the slide and the fade both
    // make their first step on the next frame.
    EXPECT_DOUBLE_EQ(probe->container->y, 0);
    EXPECT_DOUBLE_EQ(probe->alpha, 1);
    for (int k = 1; k <= 7; ++k) {
        frame();
        SCOPED_TRACE(k);
        EXPECT_EQ(probe->stat, PopUp::STAT_CLOSING);
        // Both run at a rate of 7.2 steps: the seventh reaches 200 * 7 / 7.2, about 194.4, and an
        // eighth would go past 200. So the eighth step ends the closing, and the container rests
        // at exactly 200.
        EXPECT_NEAR(probe->container->y, 200 * k / 7.2, 1e-9);
        EXPECT_NEAR(probe->alpha, 1 - k / 7.2, 1e-9);
    }
    frame();
    EXPECT_EQ(probe->stat, PopUp::STAT_CLOSED) << "on its 8th closing step";
    EXPECT_FALSE(probe->visible);
    EXPECT_DOUBLE_EQ(probe->x, PopUp::PARK_X);
    EXPECT_DOUBLE_EQ(probe->container->y, 200);
}

TEST_F(PopupPattern, PressesWhileOpeningOrClosingAreLostForGood)
{
    popups().openPopUp<ProbePop>();
    // The release arrives one frame after the tap, so the tenth reaches the popup on step 11, the
    // last one on which it is still opening.
    for (int k = 1; k <= 10; ++k) {
        tap(btn(*probe, "_in.ok_btn"));
        frame();
    }
    // Steps on well past the opening, so that a press kept from earlier would act here and be
    // seen.
    frame(4);
    ASSERT_EQ(probe->stat, PopUp::STAT_OPENED);
    EXPECT_TRUE(events.empty());
    probe->_close();
    for (int k = 1; k <= 8; ++k) {
        tap(btn(*probe, "_in.ok_btn"));
        frame();
    }
    frame(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 0);
}

TEST_F(PopupPattern, APressActsOnceInThePopupsNextStepWithTheButtonSound)
{
    openProbe();
    tap(btn(*probe, "_in.ok_btn"));
    frame();
    EXPECT_TRUE(events.empty()) << "the pointer manager hands the release on a millisecond late";
    frame();
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 1);
    // The raised flag is used up by the step that acts on it; more steps must not repeat the
    // event.
    frame(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PopupPattern, APopupBehindTheFrontOneWaitsWithItsFlagsAndResumesWhereItStopped)
{
    openProbe();
    popups().openPopUp<ProbeOtherPop>();
    frame(12);
    // The count is taken with the other popup already in front, so that equality later means not a
    // single step was made behind it.
    int steps = probe->activeSteps;
    tapAndStep(btn(*probe, "_in.ok_btn"));
    frame(5);
    EXPECT_EQ(probe->activeSteps, steps) << "not stepped while behind";
    EXPECT_TRUE(events.empty()) << "the raised flag waits";
    tapAndStep(btn(*other, "close_btn"));
    // The other popup closes within these steps, the probe returns to the front, and the press it
    // has kept acts then.
    frame(8);
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
    EXPECT_GT(probe->activeSteps, steps);
}

TEST_F(PopupPattern, AnOwnerIgnoresItsOwnButtonsWhileItsChildIsActive)
{
    openProbe();
    // The child belongs to the probe and is not known to the manager, so it has no manager of its
    // own and the front popup remains the probe.
    tapAndStep(btn(*probe, "_in.child_btn"));
    ASSERT_EQ(probe->child.stat, PopUp::STAT_OPENING);
    EXPECT_EQ(probe->child.popupManager(), nullptr);
    EXPECT_EQ(popups().saizenmenPop(), probe) << "a child does not take the front";
    frame(12);
    ASSERT_EQ(probe->child.stat, PopUp::STAT_OPENED);
    // Unlike a popup behind another one, the owner is still stepped here; it drops the press at
    // once and does not keep it for later.
    tapAndStep(btn(*probe, "_in.ok_btn"));
    frame(3);
    EXPECT_TRUE(events.empty());
    tapAndStep(btn(probe->child, "close_btn"));
    frame(8);
    EXPECT_EQ(probe->child.stat, PopUp::STAT_CLOSED);
    EXPECT_TRUE(events.empty()) << "the press made while the child was up is not kept, and no hook ran";
    tapAndStep(btn(*probe, "_in.ok_btn"));
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
}

namespace {
struct RewardCase {
    const char* name;
    bool ready;
    const char* word; // nullptr: no video plays
    int rewards;
    bool failNotice;
    // Whether the same showing may play another video after this outcome; only a granted reward
    // ends the offer.
    bool usableAgain;
};
} // namespace

TEST_F(PopupPattern, RewardedOfferGrantsOnlyAFinishedVideoOncePerShowing)
{
    const RewardCase cases[] = {
        {"not ready", false, nullptr, 0, true, true},
        {"finished", true, VideoAdResult::FINISHED, 1, false, false},
        {"canceled", true, VideoAdResult::CANCELED, 0, false, true},
        {"failed", true, VideoAdResult::FAILED, 0, true, true},
        {"timeout", true, VideoAdResult::TIMEOUT, 0, true, true},
        {"an unknown word", true, "skipped", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openProbe();
        // The probe is the same object in all the cases and its counter runs on between showings.
        probe->rewards = 0;
        ads.played.clear();
        ads.ready = c.ready;
        tapAndStep(btn(*probe, "_in.offer_btn"));
        EXPECT_EQ(ads.played.size(), c.word ? 1u : 0u);
        if (c.word) {
            tapAndStep(btn(*probe, "_in.offer_btn"));
            EXPECT_EQ(ads.played.size(), 1u) << "no second video while one runs";
            ads.answer(c.word);
        }
        EXPECT_EQ(probe->rewards, c.rewards);
        // No frame has run since the answer, so an opened notice is still in its first phase.
        EXPECT_EQ(fail->stat == PopUp::STAT_OPENING, c.failNotice);
        // The notice has to leave the front before the probe can take the next tap.
        if (fail->_isActive()) {
            fail->_close();
            frame(8);
        }
        ads.ready = true;
        ads.played.clear();
        tapAndStep(btn(*probe, "_in.offer_btn"));
        EXPECT_EQ(ads.played.size(), c.usableAgain ? 1u : 0u);
        // A video started by the retry is answered, so that no open request is carried into the
        // next case.
        if (!ads.waiting.empty())
            ads.answer(VideoAdResult::CANCELED);
        probe->_close();
        frame(8);
    }
}

TEST_F(PopupPattern, ARewardedResultForAPopupThatClosedOrReopenedIsDropped)
{
    openProbe();
    tapAndStep(btn(*probe, "_in.offer_btn"));
    probe->_close();
    frame(8);
    ads.answer(VideoAdResult::FAILED);
    // The answer is a failure, which would open the notice for a popup still showing.
    EXPECT_FALSE(fail->_isActive()) << "nothing answers for a popup that has closed";
    openProbe();

    tapAndStep(btn(*probe, "_in.offer_btn"));
    ASSERT_EQ(ads.waiting.size(), 1u);
    probe->_close();
    frame(2);
    // Reopened in the middle of its closing. When the answer comes the popup is open again, so its
    // state alone cannot reject it; the answer belongs to the showing that asked.
    popups().openPopUp<ProbePop>();
    frame(12);
    ads.answer(VideoAdResult::FINISHED);
    EXPECT_EQ(probe->rewards, 0);
    tapAndStep(btn(*probe, "_in.offer_btn"));
    // The list is not cleared in this test: one video from the first half, the one whose answer
    // was dropped, and this one.
    EXPECT_EQ(ads.played.size(), 3u) << "the new showing offers the video again";
    ads.answer(VideoAdResult::FINISHED);
    EXPECT_EQ(probe->rewards, 1);
}

TEST_F(PopupPattern, ARewardedResultAfterTheSceneHasGoneIsDropped)
{
    openProbe();
    tapAndStep(btn(*probe, "_in.offer_btn"));
    sceneController->toScene(PopTestScene::cls());
    frame(30);
    // Makes sure that the second scene stands before the video is answered; otherwise the answer
    // could still reach the old one.
    ASSERT_EQ(PopTestScene::built, 2);
    ads.answer(VideoAdResult::FINISHED);
    EXPECT_EQ(probe->rewards, 0) << "the new scene's popup is another one";
    EXPECT_FALSE(fail->_isActive());
}
