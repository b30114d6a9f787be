/*
 * Drives a SceneController through scene changes on a virtual clock and checks on which stage
 * frame each event falls. Recording scenes and a recording advert service write their calls to one
 * shared log through note(), and step() appends a marker after each stage frame, so the log gives
 * both order and timing. frameOf() turns a log position back into a frame number. The fixture
 * wires clock, stage, Main and controller together before each test and takes them apart in a
 * fixed order afterwards.
 */
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "shell/AdvertService.h"
#include "shell/BaseLoading.h"
#include "shell/IFScene.h"
#include "shell/Main.h"
#include "shell/SceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points at the running test's log between SetUp and TearDown and is null otherwise, when note()
// drops its text.
std::vector<std::string>* g_log = nullptr;

void note(const std::string& s)
{
    if (g_log)
        g_log->push_back(s);
}

// Each N is a type of its own with its own tag, so RecScene<1> logs as S1 and RecScene<2> as S2.
// The hooks with empty bodies leave no trace in the log.
template <int N>
class RecScene : public rt::Sprite, public IFScene {
public:
    RecScene() { note(tag() + ":built"); }
    static std::string tag() { return "S" + std::to_string(N); }
    void _start() override { note(tag() + ":_start"); }
    void play_loop() override {}
    void _remove() override { note(tag() + ":_remove"); }
    void _delete() override { note(tag() + ":_delete"); }
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override { note(tag() + ":_chudan"); }
    void _active() override { note(tag() + ":_active"); }
    // The function-local static gives one SceneClass per N, so repeated calls return the same
    // object. Its factory runs the constructor that logs ":built", which dates the moment a scene
    // is really made.
    static const SceneClass& cls()
    {
        static const SceneClass c{"RecScene" + std::to_string(N), [] { return std::make_unique<RecScene<N>>(); }};
        return c;
    }
};

// The adverts as the scene controller asks for them, recorded; an interstitial it starts stays on
// the screen until the test takes it off.
struct RecordingAdverts : AdvertService {
    // Stays true once an interstitial has started, whereas showing falls when the test clears it,
    // so a loop can wait on started.
    bool started = false;
    bool showing = false;
    void addSceneChangeCnt() override { note("ads:count"); }
    bool isReadySceneChangeInterstitial() override
    {
        note("ads:ready?");
        return true;
    }
    // Not logged, so the exact event list in the interstitial test does not depend on how often
    // the controller asks.
    bool isShowingInterstitial() const override { return showing; }
    void keepInterstitialOnTop() override { note("ads:keepOnTop"); }
    bool startSceneChangeInterstitial() override
    {
        note("ads:start");
        started = showing = true;
        return true;
    }
    void hideAllAds() override { note("ads:hide"); }
    void unHideAllAds() override { note("ads:unHide"); }
    void closeAllAdsAndJisha() override { note("ads:closeAll"); }
    void reset() override { note("ads:reset"); }
    void onActivate() override { note("ads:onActivate"); }
    void setIDFA(const std::string&) override { note("ads:setIDFA"); }
    bool isReadyResumeInterstitial() override { return false; }
    void startResumeInterstitial() override { note("ads:startResume"); }
};

struct SceneSwitch : ::testing::Test {
    rt::VirtualClock clock;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    std::unique_ptr<SceneController> sc;
    std::vector<std::string> log;
    int frame = 0;

    void SetUp() override
    {
        rt::setClock(&clock);
        g_log = &log;
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        sc = std::make_unique<SceneController>(*main, nullptr, nullptr);
        sc->set_fps_ok_per(80);
        sc->set_fps_ok_sec(1);
        sc->registScence(RecScene<1>::cls());
        sc->registScence(RecScene<2>::cls());
    }
    void TearDown() override
    {
        // The controller goes before the stage because it was built on the Main that the stage
        // owns. The log is detached only after both, so calls made during destruction can still be
        // recorded, and the clock pointer is cleared before the fixture's clock dies.
        sc.reset();
        stage.reset();
        g_log = nullptr;
        rt::setClock(nullptr);
        rt::Scheduler::instance().clearAll();
    }
    // One stage frame; `ms` of time passes before it.
    void step(double ms = 1000.0 / 24)
    {
        clock.advance(ms);
        ++frame;
        stage->runFrame();
        // The marker follows the frame's own events; f8:10 means stage frame 8 with the curtain on
        // its frame 10.
        log.push_back("f" + std::to_string(frame) + ":" + std::to_string(sc->loading().currentFrame()));
    }
    // The frame numbers at which `what` was logged.
    int frameOf(const std::string& what) const
    {
        // Holds the last marker passed. Events stand before the marker of their own frame, hence
        // the + 1 below: with f7 read last, S1:built gives 8. An event logged between two steps
        // counts for the coming frame. Only the first match is found, and -1 means there is none.
        int f = 0;
        for (auto& l : log) {
            if (l == what)
                return f + 1;
            // In f12:10 the colon is at index 3, so substr(1, 2) gives 12. Event names must not
            // begin with f, or stoi would be handed their text.
            if (l[0] == 'f')
                f = std::stoi(l.substr(1, l.find(':') - 1));
        }
        return -1;
    }
};

TEST_F(SceneSwitch, CurtainCoversSwapsSettlesAndOpensOnItsFrames)
{
    sc->toScene(RecScene<1>::cls());
    // toScene itself puts the curtain up, before any stage frame has run.
    EXPECT_EQ(sc->loading().currentFrame(), 2);
    EXPECT_TRUE(sc->loading().visible);
    int fadeInDone = -1;
    for (int i = 0; i < 40; ++i) {
        step();
        if (fadeInDone < 0 && !sc->loading().isShown())
            fadeInDone = frame;
    }
    // The swap is on the curtain's frame 10, eight frames on; the default window settles with the
    // 20th counted frame, the scene starts on the next one and the curtain is gone six frames later.
    EXPECT_EQ(frameOf("S1:built"), 8);
    EXPECT_EQ(frameOf("S1:_start"), 21);
    EXPECT_EQ(fadeInDone, 27);
    EXPECT_FALSE(sc->loading().visible);
    EXPECT_EQ(sc->loading().currentFrame(), 17);
}

TEST_F(SceneSwitch, OneTimeWindowSettlesTwoFramesAfterTheSwapAndIsThenForgotten)
{
    // These values hold for the next switch only: the second toScene below takes the 21 frames of
    // the default window again.
    sc->onetime_set_fps_ok_per(60);
    sc->onetime_set_fps_ok_sec(0.1);
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(frameOf("S1:built"), 8);
    EXPECT_EQ(frameOf("S1:_start"), 11);
    log.clear();
    // The frame counter runs on after log.clear(), so the second start is measured from here: 51 -
    // 30 = 21.
    int base = frame;
    sc->toScene(RecScene<2>::cls());
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(frameOf("S2:_start") - base, 21);
}

TEST_F(SceneSwitch, OldSceneIsRemovedAtOnceAndDeletedOnTheCoveredFrame)
{
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 30; ++i)
        step();
    log.clear();
    sc->toScene(RecScene<2>::cls());
    ASSERT_FALSE(log.empty());
    // Being first in the log, ahead of any frame marker, shows that _remove ran inside toScene.
    EXPECT_EQ(log.front(), "S1:_remove");
    for (int i = 0; i < 10; ++i)
        step();
    auto del = std::find(log.begin(), log.end(), "S1:_delete");
    auto built = std::find(log.begin(), log.end(), "S2:built");
    ASSERT_NE(del, log.end());
    ASSERT_NE(built, log.end());
    EXPECT_LT(del, built);
    EXPECT_EQ(main->numChildren(), 2); // the new scene and the curtain
}

TEST_F(SceneSwitch, ASceneBuiltButNotStartedIsDeletedWithoutRemove)
{
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 10; ++i)
        step(); // built on frame 8, not started yet
    // S1 would start only on frame 21, so this switch replaces a scene that never got _start; it
    // is owed _delete but no _remove.
    sc->toScene(RecScene<2>::cls());
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "S1:_remove"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "S1:_delete"), 1);
    EXPECT_GT(frameOf("S2:_start"), 0);
}

TEST_F(SceneSwitch, SlowFramesGiveUpSettlingAfterThreeSeconds)
{
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 8; ++i)
        step();
    // From the swap on every frame takes 400 ms: no window of 20 frames fits in one second.
    for (int i = 0; i < 12; ++i)
        step(400);
    EXPECT_NE(frameOf("S1:_start"), -1);
    // Eight frames of 400 ms make 3.2 s, the first total past three seconds, and the start may
    // come one frame later, hence 8 + 9.
    EXPECT_LE(frameOf("S1:_start"), 8 + 9);
}

TEST_F(SceneSwitch, UnregisteredSceneIsReportedByName)
{
    // Not passed to registScence. Its factory would log S3:built, so the -1 below shows that it
    // was not called.
    static const SceneClass stray{"StrayScene", [] { return std::make_unique<RecScene<3>>(); }};
    sc->toScene(stray);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(sc->lastError(), "★ERROR:StraySceneはシーンコントローラーに登録されていません！！");
    EXPECT_EQ(frameOf("S3:built"), -1);
}

TEST_F(SceneSwitch, SuspendAndResumeReachOnlyTheStartedScene)
{
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 10; ++i)
        step();
    sc->_chudan(); // mid-switch: no scene has started
    sc->_active();
    for (int i = 0; i < 20; ++i)
        step();
    sc->_chudan();
    sc->_active();
    sc->_active(); // the remembered scene is still the current one
    // The calls made mid-switch leave no trace: the one _chudan and two _active counted here all
    // come from after the start.
    EXPECT_EQ(std::count(log.begin(), log.end(), "S1:_chudan"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "S1:_active"), 2);
}

TEST_F(SceneSwitch, SuspendedFramesAreNotCounted)
{
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 5; ++i)
        step();
    // Away: the stage's frames stop, and a frame that still comes is not counted.
    main->chudanFlg = 1;
    stage->setFrameRate(0);
    // These steps move the clock on by about 2083 ms, more than the one-second window allows.
    for (int i = 0; i < 50; ++i)
        step();
    // Only five frames were counted, and the swap needs eight.
    EXPECT_EQ(frameOf("S1:built"), -1);
    main->chudanFlg = 0;
    stage->setFrameRate(24);
    // The window that spans the absence is too slow, so a fresh one settles: 3 + 12 + 20 frames.
    for (int i = 0; i < 34; ++i)
        step();
    // Settling takes 35 counted frames after the return and the start one more, so 34 are too few
    // and 36 are enough.
    EXPECT_EQ(frameOf("S1:_start"), -1);
    step();
    step();
    EXPECT_GT(frameOf("S1:_start"), 0);
}

} // namespace

TEST_F(SceneSwitch, TheInterstitialOfAChangeOfSceneShowsBehindTheShutCurtain)
{
    RecordingAdverts ads;
    // The predicate approves an interstitial only if a scene came before. The fixture's
    // registrations and window settings were made on the controller replaced here, so the scenes
    // are registered again.
    sc = std::make_unique<SceneController>(*main, &ads,
                                           [](const SceneClass* before, const SceneClass*) { return before != nullptr; });
    sc->registScence(RecScene<1>::cls());
    sc->registScence(RecScene<2>::cls());
    sc->toScene(RecScene<1>::cls());
    for (int i = 0; i < 40; ++i)
        step();
    sc->toScene(RecScene<2>::cls());
    // The limit of 60 frames ends the wait if no advert starts, and the ASSERT then reports it.
    for (int i = 0; i < 60 && !ads.started; ++i)
        step();
    ASSERT_TRUE(ads.started);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(frameOf("S2:_start"), -1) << "the new scene waits while the advert is on the screen";
    EXPECT_TRUE(sc->loading().isShown());
    ads.showing = false;
    for (int i = 0; i < 40; ++i)
        step();
    std::vector<std::string> events;
    // Frame markers are dropped, so only the order of the events is compared.
    for (auto& l : log)
        if (l[0] != 'f')
            events.push_back(l);
    // The app's first scene is no change: it is not counted and asks for no interstitial.
    EXPECT_EQ(events, (std::vector<std::string>{"ads:closeAll", "S1:built", "ads:keepOnTop", "S1:_start", "ads:unHide",
                                                "S1:_remove", "ads:count", "ads:ready?", "ads:closeAll", "S1:_delete",
                                                "S2:built", "ads:keepOnTop", "ads:start", "S2:_start", "ads:unHide"}));
    EXPECT_FALSE(sc->loading().visible);
}
