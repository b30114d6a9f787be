/*
 * Checks the title screen over prepared saves: which design, logo and buttons a save brings up,
 * where they stand, and what a tap on them does. A test usually sets the state through enterTitle,
 * taps the stage and runs frames, then reads the scene, the saved state, the recorded sounds and
 * shares, or the popup manager. State set for one title is carried on to the next one in the same
 * test, so later steps often change only what differs. A reference to a title holds only until the
 * next scene replaces it.
 */
#include "title/TitleFixture.h"

#include "ads/AdManager.h"
#include "game/GamePopups.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "platform/DeviceProfile.h"
#include "platform/TextField.h"
#include "popups/KiwamiStartPop.h"
#include "quiz/QuizScene.h"
#include "save/MySqlLite.h"
#include "shell/AppConfig.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MainShori.h"
#include "shell/MyUtil.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"
#include "shell/PopUpManager.h"
#include "shell/UrlOpener.h"
#include "sound/SOUND_ID.h"
#include "title/EndSushi.h"
#include "title/KisekaePanel.h"
#include "title/TitleNewDesignPop.h"
#include "title/UniversePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using titletest::TitleFixture;

// A consent service with a fixed answer. It counts the dialog calls in an int that belongs to the
// test, which therefore has to outlive the service.
struct Consent : OptInService {
    bool answer = false;
    int* asked;
    explicit Consent(int* a, bool ans) : answer(ans), asked(a) {}
    bool shouldShowOptInDialogs() const override { return false; }
    void showOptInDialogs() override {}
    bool showConsentDialog() override
    {
        ++*asked;
        return answer;
    }
};

struct TitleScreen : TitleFixture {
    // The URL opener, the device profile and the OSInfo cache are global and would leak into the
    // next test. The cache is dropped after the profile is put back, so that nothing read from the
    // changed profile stays in it.
    void TearDown() override
    {
        UrlOpener::set(nullptr);
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        OSInfo::resetCache();
        TitleFixture::TearDown();
    }
    // A game that has passed the design switch's notice, so no popup covers the title.
    static void seen(States& s) { s.newDesignInitFlg(1); }
    // The title built again by the design switch.
    TitleScene& rebuilt(const TitleScene& old)
    {
        // The design switch replaces one title with another of the same class, so the wait
        // compares the object's address. The old title serves for that comparison alone and is not
        // read.
        runUntil([&] {
            return main->sceneController->currentSceneObject() != &old && main->sceneController->isStarted() &&
                   !main->sceneController->switching();
        });
        waitCurtain();
        return nltest::need(dynamic_cast<TitleScene*>(main->sceneController->currentSceneObject()), "title rebuilt");
    }
    // A tap on a title button sets a flag that the scene acts on in its step, so two frames run
    // before the caller looks at the result.
    void tapOn(const rt::DisplayObject& o)
    {
        tap(onStage(o));
        frames(2);
    }
};

TEST_F(TitleScreen, ItsStartSwitchesTheStaticInterstitialOffAndPlaysTheTitleMusicAtOnce)
{
    // The main game comes first so that the switch is on; otherwise finding it off at the title
    // would prove nothing.
    enter<GameScene>(GameScene::sceneClass());
    ASSERT_TRUE(main->adManager->getChudanFukkiOn());
    // Drops the sounds of the main game, so the single title music call counted below belongs to
    // this title.
    sounds.clear();
    TitleScene& t = enterTitle();
    EXPECT_FALSE(main->adManager->getChudanFukkiOn());
    EXPECT_EQ(count(SoundMaster_capsule::Kind::BGM, SOUND_ID::BGM_TITLE), 1);
    ASSERT_FALSE(sounds.empty());
    EXPECT_TRUE(t.tap_mc->isPlaying()) << "tap to start plays from its frame 2";
}

TEST_F(TitleScreen, TheConsentDialogComesFirstAndTheBannerOnlyWithoutIt)
{
    // A null os keeps the system of the named device. The dialogOpens field is the service's
    // answer, while asked and footer are the expected number of dialog calls and the expected
    // banner state.
    struct Case {
        const char* device;
        const char* os;
        int idfaauthorized;
        bool service;
        bool dialogOpens;
        int asked;
        bool footer;
    };
    const Case cases[] = {
        {"android", nullptr, 0, true, false, 1, true},   // consent given before: banner
        {"android", nullptr, 0, true, true, 1, false},   // the dialog opens: no banner yet
        {"android", nullptr, 0, false, false, 0, true},  // no consent service: as a false answer
        {"ios", nullptr, 0, true, false, 0, false},      // 17.2 before the tracking question
        {"ios", nullptr, 1, true, false, 1, true},       // 17.2 after it
        {"ios", "iPhone OS 14.4", 0, true, false, 1, true}, // before 14.5: like any other system
        {"ios", "iPhone OS 14.5.0", 0, true, true, 0, false},
    };
    for (const Case& c : cases) {
        // A copy is taken, so the os override changes this case's profile and not the named one.
        rt::DeviceProfile d = *rt::DeviceProfile::named(c.device);
        if (c.os)
            d.os = c.os;
        rt::DeviceProfile::setCurrent(d);
        // Without this the system found for an earlier case could be used again for this one.
        OSInfo::resetCache();
        // The first title of the run, with the consent service in place before it starts.
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
        int asked = 0;
        if (c.service)
            main->mainShori->optIn = std::make_unique<Consent>(&asked, c.dialogOpens);
        else
            main->mainShori->optIn.reset();
        // Set before waitFor lets the game run on to the title, because the two iOS rows without
        // an os differ in this value alone: 0 asks nothing, 1 asks once.
        main->so->data["idfaauthorized"] = SaveValue(c.idfaauthorized);
        // The banner has to be off at this point, or finding it on afterwards would not be the
        // title's doing.
        ASSERT_FALSE(main->adManager->isShownFooter());
        waitFor<TitleScene>(TitleScene::sceneClass());
        EXPECT_EQ(asked, c.asked) << c.device << " " << (c.os ? c.os : "") << " idfa " << c.idfaauthorized;
        EXPECT_EQ(main->adManager->isShownFooter(), c.footer) << c.device << " " << (c.os ? c.os : "");
        // Each case ends with a full teardown and a new setup, so the next one finds no state of
        // this one. The last setup is undone by the teardown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(TitleScreen, TheOwnFullScreenAdStartsOncePerRunOnceConsentWasGiven)
{
    // An ad screen that shows nothing and counts its starts in the test's own counter. The on
    // field makes isStarted agree with the last call of _start or stop.
    struct Screen : JishaScreen {
        int* starts;
        bool on = false;
        explicit Screen(int* s) : starts(s) {}
        void _start() override
        {
            ++*starts;
            on = true;
        }
        void stop() override { on = false; }
        bool isStarted() const override { return on; }
    };
    boot();
    int starts = 0;
    // The factory needs the ad manager, hence the boot by hand above, and it must be in place
    // before the first title starts.
    main->adManager->setJishaZengamenFactory([&] { return std::make_unique<Screen>(&starts); });
    enterTitle();
    EXPECT_EQ(starts, 0) << "no consent yet";
    main->so->data["consentAccepted"] = SaveValue(1);
    enterTitle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(main->adManager->zengamenCnt, 1);
    // Another scene in between shows that coming back to the title is not enough for a second
    // start.
    enter<QuizScene>(QuizScene::sceneClass(), [](States& s) { s.newestSushiNo(20); });
    enterTitle();
    EXPECT_EQ(starts, 1) << "once per run of the app";
    main->adManager->reset();
    enterTitle();
    EXPECT_EQ(starts, 2) << "a reboot's reset counts again";
}

TEST_F(TitleScreen, TheDesignSwitchGoesRoundThreeDesignsOnlyAfterAFinalClear)
{
    // Without a clear the switch toggles between 0 and 1, with one it runs 0, 1, 2 and back to 0.
    // Design 2 without a clear maps to itself, so a title that really stood in it could never
    // leave it; the next test covers such a save.
    EXPECT_EQ(TitleScene::nextDesign(0, 0), 1u);
    EXPECT_EQ(TitleScene::nextDesign(1, 0), 0u);
    EXPECT_EQ(TitleScene::nextDesign(2, 0), 2u);
    EXPECT_EQ(TitleScene::nextDesign(0, 1), 1u);
    EXPECT_EQ(TitleScene::nextDesign(1, 1), 2u);
    EXPECT_EQ(TitleScene::nextDesign(2, 1), 0u);

    struct Case {
        int32_t clears;
        // The first entry is the design before any tap, so five entries stand for four switches.
        std::vector<uint32_t> shown;
    };
    for (const Case& c : {Case{0, {0, 1, 0, 1, 0}}, Case{2, {0, 1, 2, 0, 1}}}) {
        TitleScene* t = &enterTitle([&](States& s) {
            s.newestSushiNo(30);
            seen(s);
            s.titleDesign(0);
            s.kiwamiClearCnt(c.clears);
            s.gameMode(c.clears > 0 ? 2 : 0);
        });
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE("clears " + std::to_string(c.clears) + " switch " + std::to_string(i));
            EXPECT_EQ(t->designType, c.shown[i]) << c.clears << " clears, switch " << i;
            EXPECT_EQ(t->design_type_maguro->visible, c.shown[i] == 0);
            EXPECT_EQ(t->design_type_kisekae->visible, c.shown[i] == 1);
            EXPECT_EQ(t->design_type_universe->visible, c.shown[i] == 2);
            // The last design is checked but not switched, as there is no further entry to compare
            // with.
            if (i + 1 == c.shown.size())
                break;
            // Everything recorded from this index on comes from the tap and the rebuild, so the
            // loop below covers both. Other kinds of sound, such as music, are allowed there.
            size_t n = sounds.size();
            tapOn(*t->kirikae_btn);
            // The tapped title is replaced, so the pointer must move to the new one before the
            // next pass reads it.
            t = &rebuilt(*t);
            EXPECT_EQ(static_cast<uint32_t>(st().titleDesign()), c.shown[i + 1]);
            for (size_t k = n; k < sounds.size(); ++k)
                EXPECT_NE(sounds[k].kind, SoundMaster_capsule::Kind::SE) << "the switch plays no sound";
        }
    }
}

TEST_F(TitleScreen, ASavedUniverseDesignWithoutAFinalClearShowsTheTuna)
{
    TitleScene& t = enterTitle([](States& s) {
        s.newestSushiNo(30);
        seen(s);
        s.titleDesign(2);
        s.kiwamiClearCnt(0);
    });
    // The title falls back to design 0 instead of keeping the saved 2. The tap below then goes
    // from 0 to 1, whereas from 2 it would have stayed at 2.
    EXPECT_EQ(t.designType, TitleScene::DESIGN_TYPE_MAGURO);
    EXPECT_TRUE(t.design_type_maguro->visible);
    EXPECT_FALSE(t.design_type_universe->visible);
    tapOn(*t.kirikae_btn);
    TitleScene& next = rebuilt(t);
    EXPECT_EQ(next.designType, TitleScene::DESIGN_TYPE_KISEKAE) << "and the switch can leave it";
}

TEST_F(TitleScreen, ThePlatingToyMovesTheStartAndModeButtonsDownAndTheLogosUp)
{
    TitleScene& plain = enterTitle([](States& s) {
        s.newestSushiNo(96);
        seen(s);
    });
    auto ys = [](TitleScene& t) {
        return std::vector<double>{t.tap_mc->y, t.quiz_btn->y, t.kiwamiStart_btn->y, t.logo_type_normal->y,
                                   t.logo_type_noren->y, t.logo_type_universe->y, t.share_btn->y};
    };
    // Copied as plain numbers before the second title is entered, because that replaces the one
    // they are read from.
    std::vector<double> before = ys(plain);
    TitleScene& toy = enterTitle([](States& s) { s.titleDesign(1); });
    std::vector<double> after = ys(toy);
    // In the order of ys: the three buttons go down by 120, two logos go up by 60, and the
    // universe logo and the share button stay.
    const double moved[] = {120, 120, 120, -60, -60, 0, 0};
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_DOUBLE_EQ(after[i] - before[i], moved[i]) << "child " << i;
}

TEST_F(TitleScreen, ButtonsArePinnedToTheEdgesOfTheVisibleArea)
{
    TitleScene& plain = enterTitle([](States& s) { seen(s); });
    std::vector<rt::Point> at;
    auto all = [](TitleScene& t) {
        return std::vector<rt::DisplayObject*>{t.kirikae_btn, t.privacyPolicyButton, t.termsOfUseButton,
                                               t.contactButton, t.lineAt_btn, t.pp_btn, t.quiz_btn,
                                               t.kiwamiStart_btn, t.share_btn, t.logo_type_normal,
                                               t.logo_type_noren, t.tap_mc};
    };
    int32_t sx = main->stdX, sy = main->stdY;
    // The positions are stored as values, since these objects go away with their title.
    for (rt::DisplayObject* o : all(plain))
        at.push_back({o->x, o->y});
    // Changed before the second title is entered, so that it is laid out with the new margins.
    // Smaller values mean a larger visible area, here 40 more at each side and 60 more at top and
    // bottom.
    main->stdX = sx - 40;
    main->stdY = sy - 60;
    TitleScene& edged = enterTitle();
    struct Delta {
        double x, y;
    };
    // In the order of all(), with negative y pointing up. The design switch follows the right and
    // top edges by 40 and 60, the quiz button only the right edge by 40, the two logos go up by
    // 20, and the share button and tap_mc do not move.
    const Delta want[] = {{40, -60}, {-40, -60}, {-40, -60}, {-40, -60}, {-40, -60}, {40, 60},
                          {40, 0},   {-40, 0},   {0, 0},     {0, -20},   {0, -20},   {0, 0}};
    std::vector<rt::DisplayObject*> now = all(edged);
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_DOUBLE_EQ(now[i]->x - at[i].x, want[i].x) << now[i]->name;
        EXPECT_DOUBLE_EQ(now[i]->y - at[i].y, want[i].y) << now[i]->name;
    }
}

namespace {
// Relative luminance and contrast ratio of two sRGB colours (0xRRGGBB).
double luminance(uint32_t rgb)
{
    // Turns one channel from 0 to 255 into linear light from 0 to 1; the dark end uses the
    // straight part of the sRGB curve.
    auto lin = [](uint32_t c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * lin((rgb >> 16) & 0xFF) + 0.7152 * lin((rgb >> 8) & 0xFF) + 0.0722 * lin(rgb & 0xFF);
}
double contrast(uint32_t a, uint32_t b)
{
    double la = luminance(a), lb = luminance(b);
    // The lighter colour is always on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The colour most of a stage region is drawn in (its median by luminance).
uint32_t groundOf(rt::Stage& stage, const rt::Rectangle& r)
{
    rt::BitmapData shot(static_cast<int>(r.width), static_cast<int>(r.height), false, 0xFF000000);
    // Shifts the stage so that the region's top left corner lands on the picture's origin; only
    // the region is drawn into the picture.
    shot.draw(stage, rt::Matrix::translation(-r.x, -r.y));
    std::vector<std::pair<double, uint32_t>> px;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            uint32_t c = shot.getPixel32(x, y) & 0xFFFFFF;
            px.push_back({luminance(c), c});
        }
    // Only the middle element has to be in its sorted place. Text pixels gather at one end of the
    // order, so the middle one shows the ground as long as the text covers less than half. The
    // region must hold at least one whole pixel, since an empty list has no middle.
    std::nth_element(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(px.size() / 2), px.end());
    return px[px.size() / 2].second;
}
} // namespace

TEST_F(TitleScreen, TheLinkRowReadsAndTakesTheTapOnEveryDesign)
{
    for (uint32_t design : {TitleScene::DESIGN_TYPE_MAGURO, TitleScene::DESIGN_TYPE_KISEKAE,
                            TitleScene::DESIGN_TYPE_UNIVERSE}) {
        SCOPED_TRACE("design " + std::to_string(design));
        TitleScene& t = enterTitle([&](States& s) {
            seen(s);
            s.newestSushiNo(252);
            s.gameMode(Pro::GAMEMODE_UNIVERSE);
            // The universe design needs a final clear. With 0 here the third pass would show the
            // tuna design and check it twice.
            s.kiwamiClearCnt(3);
            (*s.darkmatterSushiNo)[0] = 40;
            s.titleDesign(design);
        });
        frames(40);
        for (rt::DisplayObject* link : {t.privacyPolicyButton, t.termsOfUseButton, t.contactButton}) {
            rt::TextField* label = nullptr;
            auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(link);
            ASSERT_NE(holder, nullptr) << link->name;
            // Only direct children are searched, and the last text field found is the label.
            for (auto& c : holder->children())
                if (auto* f = dynamic_cast<rt::TextField*>(c.get()))
                    label = f;
            ASSERT_NE(label, nullptr) << link->name;
            // NOTE: 4.5 is the contrast that normal-sized text needs to read easily.
            rt::Rectangle box = label->getBounds(stage.get());
            // The ink is taken from the text format and not from the picture, so smoothed glyph
            // edges do not dilute it; the ground comes from the drawn pixels.
            uint32_t ink = label->defaultTextFormat().color, ground = groundOf(*stage, box);
            EXPECT_GE(contrast(ink, ground), 4.5) << link->name << std::hex << ": ink " << ink << " on " << ground;
            rt::Point middle{box.x + box.width / 2, box.y + box.height / 2};
            rt::DisplayObject* hit = stage->objectUnderPoint(middle.x, middle.y);
            bool onLink = false;
            // The topmost object may be the label or another child of the link, so the walk goes
            // up through the parents. A miss gives null and leaves onLink false.
            for (rt::DisplayObject* o = hit; o; o = o->parent())
                onLink = onLink || o == link;
            EXPECT_TRUE(onLink) << link->name << " does not take a tap on its label";
            EXPECT_GE(link->getBounds(stage.get()).height, 44) << link->name << " is too low to hit";
        }
    }
}

TEST_F(TitleScreen, TheLogoTellsTheGameModeAndTheFinalModeButtonWaitsForSushi96)
{
    struct Case {
        uint32_t mode;
        int32_t newest;
        uint32_t design;
        // An empty logo equals no object's name, so all three must be hidden, as in mode 3. An
        // empty label skips the label check.
        const char* logo;
        const char* label;
        bool kiwamiStart;
    };
    const Case cases[] = {
        {0, 95, 0, "logo_type_normal", "", false},    {0, 96, 0, "logo_type_normal", "", true},
        {1, 252, 0, "logo_type_noren", "", false},    {2, 252, 0, "logo_type_universe", "FRAME_DEFAULT", false},
        {2, 252, 2, "logo_type_universe", "FRAME_UNIVERSE", false}, {3, 252, 0, "", "", false},
    };
    for (const Case& c : cases) {
        TitleScene& t = enterTitle([&](States& s) {
            seen(s);
            s.gameMode(c.mode);
            s.newestSushiNo(c.newest);
            // The one clear lets the row with design 2 really show that design, which its
            // FRAME_UNIVERSE label depends on.
            s.kiwamiClearCnt(c.mode == 2 ? 1 : 0);
            s.titleDesign(c.design);
        });
        for (rt::DisplayObject* logo : {t.logo_type_normal, t.logo_type_noren,
                                        static_cast<rt::DisplayObject*>(t.logo_type_universe)})
            EXPECT_EQ(logo->visible, logo->name == c.logo) << "mode " << c.mode << " " << logo->name;
        if (*c.label) {
            EXPECT_EQ(t.logo_type_universe->currentLabel(), c.label);
        }
        EXPECT_EQ(t.kiwamiStart_btn->visible, c.kiwamiStart) << "mode " << c.mode << " newest " << c.newest;
    }
}

TEST_F(TitleScreen, TheDesignSwitchComesWithSushi15AndItsNoticeUntilClosed)
{
    TitleScene& t14 = enterTitle([](States& s) { s.newestSushiNo(14); });
    EXPECT_FALSE(t14.kirikae_btn->visible);
    EXPECT_EQ(t14.popupManager().getPopUp<TitleNewDesignPop>(), nullptr);

    // The notice's flag is not set here, unlike in most tests, so reaching sushi 15 brings up both
    // the switch button and the notice.
    TitleScene& t15 = enterTitle([](States& s) { s.newestSushiNo(15); });
    EXPECT_TRUE(t15.kirikae_btn->visible);
    auto* pop = t15.popupManager().getPopUp<TitleNewDesignPop>();
    ASSERT_NE(pop, nullptr);
    runUntil([&] { return pop->stat == PopUp::STAT_OPENED; });
    EXPECT_EQ(pop->sushiNo_text().text(), "15");
    EXPECT_EQ(pop->sushi_container().sushiNo(), 15);
    EXPECT_TRUE(pop->sushi_container().visible);
    // A tap on the design switch behind the open notice does nothing.
    tapOn(*t15.kirikae_btn);
    EXPECT_EQ(current(), &TitleScene::sceneClass());
    // A rebuilt title would have the same class, so the address is what shows that the tap
    // switched nothing.
    EXPECT_EQ(&waitFor<TitleScene>(TitleScene::sceneClass()), &t15);
    EXPECT_EQ(st().newDesignInitFlg(), 0);
    int buttons = se(SOUND_ID::SYSTEM_BUTTON);
    tapOn(pop->part("close_btn"));
    EXPECT_EQ(se(SOUND_ID::SYSTEM_BUTTON), buttons + 1);
    // The flag is set by the tap itself, before the popup has finished closing.
    EXPECT_EQ(st().newDesignInitFlg(), 1);
    runUntil([&] { return pop->stat == PopUp::STAT_CLOSED; });
    // No state is prepared, so the flag saved by the closing tap alone has to keep the notice
    // away.
    TitleScene& again = enterTitle();
    EXPECT_EQ(again.popupManager().getPopUp<TitleNewDesignPop>(), nullptr) << "never again once closed";
}

TEST_F(TitleScreen, TheQuizButtonNamesTheHighestClearedCourseAndMarksAnUnshownUnlock)
{
    TitleScene& t19 = enterTitle([](States& s) { s.newestSushiNo(19); });
    EXPECT_FALSE(t19.quiz_btn->visible);
    // Sushi 20 brings the quiz button. The first course counts as already shown and none is
    // cleared, so there is neither a mark nor a course name.
    TitleScene& t20 = enterTitle([](States& s) {
        seen(s);
        s.newestSushiNo(20);
        (*s.qLvReleaseDisplayedFlgs)[0] = 1;
    });
    EXPECT_TRUE(t20.quiz_btn->visible);
    EXPECT_EQ(t20.quiz_text->text(), "");
    EXPECT_FALSE(t20.quiz_info_mark->visible);
    TitleScene& t50 = enterTitle([](States& s) {
        (*s.qLvClearFlgs)[3] = 1;
        (*s.qLvClearFlgs)[4] = 1;
        (*s.qLvClearFlgs)[0] = 1;
        s.newestSushiNo(50); // the second course is unlocked and was not shown
    });
    // Flags 0, 3 and 4 are set, and the text goes by the highest of them, not by the one set last.
    EXPECT_EQ(t50.quiz_text->text(), "Expert") << "the highest cleared, even with a lower one cleared later";
    EXPECT_TRUE(t50.quiz_info_mark->visible);
    EXPECT_TRUE(t50.quiz_info_mark->isPlaying());
    int buttons = se(SOUND_ID::SYSTEM_BUTTON);
    tapOn(*t50.quiz_btn);
    EXPECT_EQ(se(SOUND_ID::SYSTEM_BUTTON), buttons + 1);
    waitFor<QuizScene>(QuizScene::sceneClass());
}

TEST_F(TitleScreen, EachButtonActsInTheNextStep)
{
    TitleScene& t = enterTitle([](States& s) {
        seen(s);
        s.newestSushiNo(96);
    });
    std::vector<std::string> opened;
    // Records the address and reports success, so no page is opened during the test.
    UrlOpener::set([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const AppConfig& config = AppConfig::instance();
    struct Link {
        rt::DisplayObject* button;
        std::string url;
    };
    for (const Link& l : {Link{t.pp_btn, config.privacyPolicyUrl}, Link{t.privacyPolicyButton, config.privacyPolicyUrl},
                          Link{t.termsOfUseButton, config.termsOfUseUrl}, Link{t.contactButton, config.contactUrl}}) {
        // With the list emptied before each tap, the comparison proves that exactly one address
        // was opened.
        opened.clear();
        int buttons = se(SOUND_ID::SYSTEM_BUTTON);
        tapOn(*l.button);
        EXPECT_EQ(opened, std::vector<std::string>{l.url}) << l.button->name;
        EXPECT_EQ(se(SOUND_ID::SYSTEM_BUTTON), buttons + 1);
    }

    tapOn(*t.share_btn);
    ASSERT_EQ(shares.calls.size(), 1u);
    EXPECT_EQ(shares.calls[0].message, "Nabelune\nApps→" + MyUtil::getShareUrl() + "\n#SUSHI");
    EXPECT_EQ(shares.calls[0].picture, main->bitmapDataMaster->share_default());
    EXPECT_EQ(shares.calls[0].link, MyUtil::getShareUrl());

    tapOn(*t.lineAt_btn);
    auto* line = t.popupManager().getPopUp<LineAtPop>();
    ASSERT_NE(line, nullptr);
    runUntil([&] { return line->stat == PopUp::STAT_OPENED; });
    // An active popup makes the title ignore its buttons, so this one is answered before the
    // final-mode button is tapped.
    answer(*line);

    tapOn(*t.kiwamiStart_btn);
    auto* kiwami = t.popupManager().getPopUp<KiwamiStartPop>();
    ASSERT_NE(kiwami, nullptr);
    EXPECT_TRUE(kiwami->_isActive());
}

TEST_F(TitleScreen, ButtonsWaitWhileAPopupOpensOrIsOpenButNotWhileItCloses)
{
    TitleScene& t = enterTitle([](States& s) {
        seen(s);
        s.newestSushiNo(30);
    });
    tapOn(*t.lineAt_btn);
    auto* line = t.popupManager().getPopUp<LineAtPop>();
    ASSERT_TRUE(line->_isActive());
    EXPECT_FALSE(t.canMouseEvent());
    t.share_btn->visible = true;
    line->_close();
    EXPECT_TRUE(t.canMouseEvent()) << "a closing popup does not count";
    // The flag of the start tap is set by hand to look at it alone, then taken back so that the
    // real start tap below still works.
    t.tapFlg = true;
    EXPECT_FALSE(t.canMouseEvent()) << "after the start tap nothing else acts";
    t.tapFlg = false;
    runUntil([&] { return line->stat == PopUp::STAT_CLOSED; });

    int merges = se(SOUND_ID::SYSTEM_MERGE);
    tap(onStage(*t.tap_mc));
    frames(2);
    EXPECT_EQ(se(SOUND_ID::SYSTEM_MERGE), merges + 1);
    // The start tap has been taken but the scene has not changed yet, and in this gap the share
    // button must stay without effect.
    tapOn(*t.share_btn);
    EXPECT_TRUE(shares.calls.empty()) << "the title is being left";
    waitFor<GameScene>(GameScene::sceneClass());
}

TEST_F(TitleScreen, AButtonTappedWhileTheNewDesignNoticeFadesOutActs)
{
    TitleScene& t = enterTitle([](States& s) { s.newestSushiNo(15); });
    auto* pop = t.popupManager().getPopUp<TitleNewDesignPop>();
    ASSERT_NE(pop, nullptr);
    runUntil([&] { return pop->stat == PopUp::STAT_OPENED; });
    // The point is worked out while the notice still covers the button, and the same point is
    // pressed later during the fade-out.
    rt::Point share = onStage(*t.share_btn);
    ASSERT_TRUE(pop->contains(stage->objectUnderPoint(share.x, share.y))) << "the open notice covers it";
    tap(onStage(pop->part("close_btn")));
    runUntil([&] { return pop->stat == PopUp::STAT_CLOSING; });
    // Press and release are sent separately so that the check between them can prove the press
    // fell into the fade-out.
    down(share);
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSING) << "pressed during the fade-out";
    up(share);
    frames(2);
    EXPECT_EQ(shares.calls.size(), 1u);
}

TEST_F(TitleScreen, WhileTheStaticInterstitialShowsTheStepWaitsAndItsFlagsActOnceItCloses)
{
    TitleScene& t = enterTitle([](States& s) {
        seen(s);
        s.newestSushiNo(30);
    });
    AdManager& ads = *main->adManager;
    ads.useInterAdMC(nullptr, nullptr);
    ASSERT_TRUE(ads._start_interAdMC());
    ASSERT_TRUE(ads._is_disp_interAdMC());
    // Flags set while it is up (as a handler would) wait for it.
    t.shareBtnFlg = true;
    t.lineAtBtnFlg = true;
    // Far more than the two frames that are otherwise enough for a flag to act, so the flags are
    // really being held back. They must also survive the wait, as the check of shareBtnFlg shows.
    frames(24);
    EXPECT_TRUE(shares.calls.empty());
    EXPECT_TRUE(t.shareBtnFlg);
    auto* line = t.popupManager().getPopUp<LineAtPop>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->_isActive());

    ads.closeAllAdsAndJisha();
    ASSERT_FALSE(ads._is_disp_interAdMC());
    // Both flags act within these two frames; neither is lost because the other was set too.
    frames(2);
    EXPECT_EQ(shares.calls.size(), 1u);
    EXPECT_FALSE(t.shareBtnFlg);
    EXPECT_TRUE(line->_isActive());
}

TEST_F(TitleScreen, TheUniversePanelShowsOneDarkMatterSushiPerClearAtMostTen)
{
    // The result is the index of the last display shown, so 3 clears give 2, 12 clears are capped
    // at 9, and a negative result means that none is shown.
    EXPECT_EQ(UniversePanel::lastShownIndex(0), -1);
    EXPECT_EQ(UniversePanel::lastShownIndex(3), 2);
    EXPECT_EQ(UniversePanel::lastShownIndex(10), 9);
    EXPECT_EQ(UniversePanel::lastShownIndex(12), 9);
    EXPECT_EQ(UniversePanel::lastShownIndex(INT32_MIN), -9) << "no display for a damaged count";
    // One clear, several, and more than the ten displays there are.
    for (int32_t clears : {1, 3, 12}) {
        TitleScene& t = enterTitle([&](States& s) {
            seen(s);
            s.newestSushiNo(252);
            s.gameMode(2);
            s.titleDesign(2);
            s.kiwamiClearCnt(clears);
            for (int32_t i = 0; i < 10; ++i)
                (*s.darkmatterSushiNo)[static_cast<size_t>(i)] = 11 + i;
        });
        const auto& shown = t.design_type_universe->displays();
        for (int32_t i = 0; i < 10; ++i) {
            // With 3 clears displays 0 to 2 are on; with 12 all ten are. The numbers 11 to 20 all
            // differ, so a display showing the wrong entry is noticed.
            bool on = i < std::min(clears, 10);
            EXPECT_EQ(shown[static_cast<size_t>(i)]->visible, on) << clears << " clears, display " << i;
            if (on) {
                EXPECT_EQ(shown[static_cast<size_t>(i)]->sushiNo(), 11 + i);
                EXPECT_TRUE(shown[static_cast<size_t>(i)]->gokou().isPlaying());
            }
        }
    }
}

} // namespace
