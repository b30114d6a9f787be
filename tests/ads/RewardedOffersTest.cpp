/*
 * Drives rewarded offers from a placement name to one of two ends: a grant counted in granted, or
 * the failure notice opened by the popup manager. The fixture wires buttons, sound and popups into
 * main, and a frame handler steps the popups, so state moves when frames run. A test starts the
 * SDK, calls offer, sends scripted status messages or advances the clock, then runs frames before
 * reading the outcome. Teardown undoes the wiring in an order that leaves no handler or pointer in
 * main to a destroyed object.
 */
#include "ads/FacadeFixture.h"
#include "ads/VideoAdResult.h"
#include "ads/VideoRewardFailPop.h"
#include "platform/MovieClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "popups/RewardedVideo.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "shell/PopUpManager.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "sound/SoundTestSupport.h"

#include <map>

namespace {

// Another popup of the scene, under which the notice may open.
struct OfferPop : PopUp {
    OfferPop(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 0.5, 0.3) {}
};

// A scene's worth of the main game for its rewarded offers: the popups' offer rule, the scene's
// popup manager with the failure notice registered in group 0, buttons, and sound.
struct Offers : adstest::FacadeFixture {
    std::unique_ptr<rt::AudioDevice> device;
    std::shared_ptr<nltest::FakeLibrary> lib = std::make_shared<nltest::FakeLibrary>();
    std::unique_ptr<SoundMaster> sound;
    std::unique_ptr<SoundMaster_capsule> capsule;
    rt::Sprite* scene = nullptr;
    std::unique_ptr<PopUpManager> popups;
    rt::ListenerId stepper = 0;
    // One object per placement name, kept for the whole test, so the cases of a placement reuse it
    // through reset.
    std::map<std::string, std::unique_ptr<RewardedVideo>> offers;
    int granted = 0;

    void SetUp() override
    {
        FacadeFixture::SetUp();
        device = rt::AudioDevice::openSilent();
        // Gives each effect in the table a generated sound under its asset name before SoundMaster
        // is built on the library, so effects can be looked up without real assets.
        for (const auto& e : SoundMaster::effectTable())
            lib->sounds[e.asset] = nltest::levelSound(500, 0.5);
        sound = std::make_unique<SoundMaster>(device.get(), lib);
        sound->sm->isChudan = [] { return false; };
        capsule = std::make_unique<SoundMaster_capsule>(sound.get());
        // main gets plain pointers here while the fixture keeps ownership, so TearDown must null
        // them before it destroys the sound objects.
        main->soundMaster = sound.get();
        main->soundMaster_capsule = capsule.get();
        // ButtonManager takes a raw pointer to the click manager, so the click manager is made
        // first and released last.
        main->myClickManager = std::make_unique<MyClickManager>(0);
        main->buttonManager = std::make_unique<ButtonManager>(main->myClickManager.get());
        main->buttonManager->_init(stage.get());
        scene = &main->addChild(std::make_unique<rt::Sprite>());
        popups = std::make_unique<PopUpManager>(main, scene);
        popups->regist<OfferPop>(0);
        popups->regist<VideoRewardFailPop>(0);
        popups->_init();
        // The handler dereferences popups, so TearDown removes it before it resets them.
        stepper = stage->addFrameHandler([this] { popups->play_loop(); }, *popups);
        // The notice type is set on the class, not on one offer, so it would outlast this test if
        // TearDown did not clear it.
        RewardedVideo::setFailNotice<VideoRewardFailPop>();
    }
    void TearDown() override
    {
        RewardedVideo::clearFailNotice();
        offers.clear();
        stage->removeFrameHandler(stepper);
        popups.reset();
        main->buttonManager.reset();
        main->myClickManager.reset();
        main->soundMaster_capsule = nullptr;
        main->soundMaster = nullptr;
        capsule.reset();
        sound.reset();
        device.reset();
        FacadeFixture::TearDown();
    }
    VideoRewardFailPop& notice() { return *popups->getPopUp<VideoRewardFailPop>(); }
    // An offer of the game, each showing anew.
    void offer(const std::string& name)
    {
        // operator[] adds an empty pointer for a new name, which the next lines fill; a known name
        // gets its existing object back.
        auto& o = offers[name];
        if (!o)
            o = std::make_unique<RewardedVideo>(name);
        o->reset();
        o->play({popups.get(), nullptr, [this] { ++granted; }});
    }
    void tapCloseButton()
    {
        // The button's own origin is converted to stage coordinates at the moment of the tap, so
        // the tap follows the notice while its container is sliding.
        rt::Point p = notice().close_btn->localToGlobal({0, 0});
        stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
        stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y);
        frame();
    }
};

const char* const PLACEMENTS[] = {AdEventName::FEVER_AGAIN,          AdEventName::LOTS_OF_SHARI,
                                  AdEventName::MASS_FESTIVAL,        AdEventName::DOUBLE_REWARDS_FEVER,
                                  AdEventName::PREMIUM_GACHA,        AdEventName::DOUBLE_REWARDS_HOUCHI};

TEST_F(Offers, OnlyAFinishedVideoGrantsAndFailuresOpenTheNotice)
{
    struct Case {
        const char* name;
        std::vector<std::string> events; // empty: the video's end never arrives
        int granted;
        bool notice;
    } cases[] = {
        {"watched", {"didRewardUser", "didHide"}, 1, false},
        {"closed early", {"didHide"}, 0, false},
        {"failed to display", {"didFailToDisplay"}, 0, true},
        {"never ends", {}, 0, true},
    };
    startSdk();
    for (const char* placement : PLACEMENTS)
        for (const auto& c : cases) {
            // The grant callback only adds to the count, so it goes back to zero to let each case
            // expect 0 or 1.
            granted = 0;
            analytics.events.clear();
            loaded(true);
            offer(placement);
            EXPECT_EQ(native().count("TWKMaxShowRewardedAd"), 1) << placement << " " << c.name;
            // The call log is emptied once checked, so the next case can again expect exactly one
            // show call.
            native().calls.clear();
            for (const auto& e : c.events)
                native().send(e, units.rewarded);
            if (c.events.empty())
                clock.advance(AppLovinMax::VIDEO_TIMEOUT_MS);
            // Messages sent by the native half arrive on a drain of the frame queue, not inside
            // send, so frames must pass before the outcome is read.
            frame(2);
            EXPECT_EQ(granted, c.granted) << placement << " " << c.name;
            EXPECT_EQ(notice()._isActive(), c.notice) << placement << " " << c.name;
            if (c.granted) {
                EXPECT_EQ(analytics.events, (std::vector<std::string>{std::string("RV-") + placement}));
            }
            // An open notice is closed so that the next case starts with it inactive. Twelve
            // frames finish the opening, since a tap before that is ignored, and ten more outlast
            // the eight closing steps.
            if (notice()._isActive()) {
                frame(12);
                tapCloseButton();
                frame(10);
            }
        }
}

// No loaded(true) comes before the offer. The notice is checked with no frame in between, so this
// failure has to show within the play call itself.
TEST_F(Offers, WithNoVideoReadyTheNoticeOpensAndNoVideoIsAskedFor)
{
    startSdk();
    offer(AdEventName::PREMIUM_GACHA);
    EXPECT_TRUE(notice()._isActive());
    EXPECT_EQ(native().count("TWKMaxShowRewardedAd"), 0);
    EXPECT_EQ(granted, 0);
}

TEST_F(Offers, TheNoticeOpensInTwelveStepsAndOnlyAnOpenNoticeCloses)
{
    popups->openPopUp<OfferPop>();
    frame(12);
    VideoRewardFailPop& n = *popups->openPopUp<VideoRewardFailPop>();
    EXPECT_EQ(popups->findFront(), &n);
    EXPECT_EQ(n.alpha, 0);
    EXPECT_DOUBLE_EQ(n.container->y, VideoRewardFailPop::SLIDE);
    // A tap while it is opening does nothing.
    frame(5);
    tapCloseButton();
    // These 5 frames, the 5 before the tap and the one inside tapCloseButton make 11 steps, so the
    // notice is still opening; the single frame below is the twelfth.
    frame(5);
    EXPECT_EQ(n.stat, PopUp::STAT_OPENING);
    frame();
    EXPECT_EQ(n.stat, PopUp::STAT_OPENED);
    EXPECT_DOUBLE_EQ(n.container->y, 0);
    // The popup beneath waits while the notice is open.
    EXPECT_EQ(popups->getPopUp<OfferPop>()->stat, PopUp::STAT_OPENED);

    tapCloseButton();
    // Allows a few frames for the tap to become a close, with a limit so that a tap that never
    // registers fails the assertion below instead of looping forever.
    for (int i = 0; i < 3 && n.stat != PopUp::STAT_CLOSING; ++i)
        frame();
    ASSERT_EQ(n.stat, PopUp::STAT_CLOSING);
    EXPECT_EQ(sound->sm->getSE(std::to_string(SOUND_ID::SYSTEM_BUTTON))->playFlg, 1);
    // Closing fades over 0.3 s: hidden on the 8th step.
    frame(7);
    EXPECT_TRUE(n.visible);
    frame();
    EXPECT_FALSE(n.visible);
    EXPECT_EQ(n.stat, PopUp::STAT_CLOSED);
    // The container is back at the offset it had when the opening began.
    EXPECT_DOUBLE_EQ(n.container->y, VideoRewardFailPop::SLIDE);
}

} // namespace
