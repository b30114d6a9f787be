/*
 * Opens the small offers and notices one at a time in a plain test scene and checks what each
 * answer does: the event sent, the popup's state, the sound and the stored values. SetUp registers
 * the popups, listens to the three offers and replaces the opener of web pages with a recorder.
 * Tests then call open(), which steps until the popup is open, and press(), which taps a part and
 * steps on. The offers only announce an answer and give nothing themselves, while the lane sort
 * and the help write their own state.
 */
#include "PopupFixture.h"

#include "lane/pieces/MC_SUSHI_Container.h"
#include "platform/TextField.h"
#include "popups/DispenserPops.h"
#include "popups/HelpPop.h"
#include "popups/LineAtPop.h"
#include "popups/LoginSortPop.h"
#include "popups/TairyousaiPops.h"
#include "shell/AppConfig.h"
#include "shell/UrlOpener.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
// The small offers and notices, each in a scene of its own that is not the main game.
struct Notices : PopupFixture {
    ShariRewardPop* shari = nullptr;
    OhitsuUsePop* ohitsu = nullptr;
    TairyousaiRewardPop* festival = nullptr;
    LoginSortPop* sort = nullptr;
    LineAtPop* lineAt = nullptr;
    HelpPop* help = nullptr;
    // Addresses passed to the opener, in order; an empty list means no page was asked for.
    std::vector<std::string> opened;
    // Each event with the state its popup was in when it came.
    std::vector<std::pair<std::string, int32_t>> heard;

    void SetUp() override
    {
        PopupFixture::SetUp();
        // Records the address in place of opening a page, and answers true.
        UrlOpener::set([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
        enter([this](PopTestScene& s) {
            shari = s.popupManager->regist<ShariRewardPop>(0);
            ohitsu = s.popupManager->regist<OhitsuUsePop>(0);
            festival = s.popupManager->regist<TairyousaiRewardPop>(0);
            sort = s.popupManager->regist<LoginSortPop>(0);
            lineAt = s.popupManager->regist<LineAtPop>(0);
            help = s.popupManager->regist<HelpPop>(0);
        });
        // The list type is spelled out because the three pointers have different types and have to
        // meet as GamePop*.
        for (GamePop* p : std::initializer_list<GamePop*>{shari, ohitsu, festival})
            for (const char* type : {"EVENT_OK", "EVENT_CANCEL"})
                p->addEventListener(type, [this, p, type](rt::Event&) { heard.emplace_back(type, p->stat); }, *main);
    }
    void TearDown() override
    {
        // The recorder holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        UrlOpener::set(nullptr);
        PopupFixture::TearDown();
    }
    template <class T>
    T& open()
    {
        T& p = nltest::need(popups().openPopUp<T>(), "popup opened");
        frame(12);
        // An ASSERT macro cannot be used here, as it returns without a value and this function
        // must return a reference.
        if (p.stat != PopUp::STAT_OPENED)
            nltest::endTest("the popup is not open after 12 steps");
        return p;
    }
    void press(GamePop& p, const std::string& path)
    {
        rt::DisplayObject* o = p.findPart(path);
        // A missing part fails the test, but returns from press alone; the test's remaining lines
        // still run.
        ASSERT_NE(o, nullptr) << path;
        tapAndStep(*o);
    }
    bool shown(GamePop& p, const std::string& path) { return p.findPart(path)->visible; }
    std::string text(GamePop& p, const std::string& path) { return p.part<rt::TextField>(path).text(); }
};
} // namespace

TEST_F(Notices, TheTwoVideoOffersCloseAsTheyAnswer)
{
    struct Case {
        const char* name;
        // Each popup is a type of its own for open<T>, so the case holds a function that opens it
        // and hands it back as a GamePop.
        std::function<GamePop&(Notices&)> open;
        const char* button;
        const char* event;
    } cases[] = {
        {"rice, accepted", [](Notices& t) -> GamePop& { return t.open<ShariRewardPop>(); }, "_in.ok_btn", "EVENT_OK"},
        {"rice, closed", [](Notices& t) -> GamePop& { return t.open<ShariRewardPop>(); }, "close_btn", "EVENT_CANCEL"},
        {"festival, accepted", [](Notices& t) -> GamePop& { return t.open<TairyousaiRewardPop>(); }, "_in.ok_btn",
         "EVENT_OK"},
        {"festival, closed", [](Notices& t) -> GamePop& { return t.open<TairyousaiRewardPop>(); }, "close_btn",
         "EVENT_CANCEL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the comparison below also proves that no second event
        // came.
        heard.clear();
        sounds.se.clear();
        GamePop& p = c.open(*this);
        const double money = st().money();
        press(p, c.button);
        // The event comes once, from a popup that has already started closing.
        EXPECT_EQ(heard, (std::vector<std::pair<std::string, int32_t>>{{c.event, PopUp::STAT_CLOSING}}));
        EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 1);
        // Accepting changes neither the money nor the servings: the reward is left to whoever
        // hears the event.
        EXPECT_DOUBLE_EQ(st().money(), money);
        EXPECT_EQ(st().tairyouNokoriCnt(), 0);
        // Lets the popup finish closing before the next case opens one.
        frame(8);
    }
}

TEST_F(Notices, TheFestivalOfferNamesItsToppingAndServings)
{
    // Set before opening, which is when the popup has to fill in the number, the name and the
    // pictures.
    festival->sushiNo = 9;
    open<TairyousaiRewardPop>();
    EXPECT_EQ(text(*festival, "_in.sushiNo_text"), "9");
    EXPECT_EQ(text(*festival, "_in.name_text"), "Boiled Shrimp");
    EXPECT_EQ(text(*festival, "_in.num_mc.num_text"), "32");
    EXPECT_EQ(festival->part<rt::DisplayObjectContainer>("_in.icon").numChildren(), 1);
    EXPECT_EQ(festival->part<rt::DisplayObjectContainer>("_in.icon2").numChildren(), 1);
}

TEST_F(Notices, TheRiceTubOfferShowsTheTubsHeldAndLeavesTheClosingToTheScene)
{
    st().ohitsuNum(3);
    open<OhitsuUsePop>();
    EXPECT_EQ(text(*ohitsu, "_in.num_text"), "3");
    press(*ohitsu, "_in.ok_btn");
    // Unlike the two video offers, this one is still open when its event comes and does not close
    // by itself.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int32_t>>{{"EVENT_OK", PopUp::STAT_OPENED}}));
    EXPECT_EQ(ohitsu->stat, PopUp::STAT_OPENED) << "it stays open";
    EXPECT_EQ(st().ohitsuNum(), 3) << "the popup spends nothing itself";
    press(*ohitsu, "close_btn");
    EXPECT_EQ(ohitsu->stat, PopUp::STAT_CLOSING);
    // The close button sends no EVENT_CANCEL here; the one entry is still the earlier EVENT_OK.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 2);
}

TEST_F(Notices, TheLaneSortHelpBubbleTellsItsRulesAndHidesAgain)
{
    auto& bubble = *sort->findPart("help_fukidashi");
    // The bubble is hidden and its two numbers are filled in before the popup has ever been
    // opened.
    EXPECT_FALSE(bubble.visible);
    EXPECT_EQ(text(*sort, "help_fukidashi.sushiNo_text"), "25");
    EXPECT_EQ(text(*sort, "help_fukidashi.hours_text"), "12");
    for (int no = 1; no <= 4; ++no) {
        EXPECT_EQ(sort->sushi(no).sushiNo(), no);
        EXPECT_EQ(sort->sushi(no).stat(), MC_SUSHI_Container::STAT_ON);
    }
    open<LoginSortPop>();
    // A plain tap with two frames, in place of press, shows that the help button answers without a
    // longer wait.
    tap(*sort->findPart("_in.help_btn"));
    frame(2);
    EXPECT_TRUE(bubble.visible) << "the help button acts at once";
    press(*sort, "_in.help_btn");
    EXPECT_FALSE(bubble.visible);
    press(*sort, "_in.help_btn");
    ASSERT_TRUE(bubble.visible);
    press(*sort, "help_fukidashi");
    EXPECT_FALSE(bubble.visible) << "a press on the bubble hides it";
    press(*sort, "_in.help_btn");
    // Closed by a direct call with the bubble still showing. The close button would add a
    // SYSTEM_BUTTON sound and spoil the count at the end.
    sort->_close();
    frame(8);
    open<LoginSortPop>();
    EXPECT_FALSE(bubble.visible) << "hidden again at the next opening";
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 0) << "the help makes no sound";
}

TEST_F(Notices, EitherAnswerToTheLaneSortStartsTheNextWait)
{
    struct Case {
        const char* button;
        int32_t sound;
    } cases[] = {{"_in.ok_btn", SOUND_ID::SYSTEM_USE_TICKET}, {"close_btn", SOUND_ID::SYSTEM_BUTTON}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Back to zero, so that the second case cannot pass on the time the first one stored.
        st().lastLoginSortTime(0);
        sounds.se.clear();
        open<LoginSortPop>();
        // The press is handled two frames later, 2 x 1000 / 24 = 83.3 ms from now, and that moment
        // is what gets stored.
        const double at = main->getGameTime() + 2 * 1000.0 / 24;
        press(*sort, c.button);
        EXPECT_EQ(sort->stat, PopUp::STAT_CLOSING);
        EXPECT_NEAR(st().lastLoginSortTime(), at, 1e-3);
        EXPECT_NEAR(gameStore().data["lastLoginSortTime"].toNumber(), at, 1e-3);
        // One sound in all, and the next line tells which: accepting has its own, closing the
        // common one.
        EXPECT_EQ(sounds.se.size(), 1u);
        EXPECT_EQ(sounds.count(c.sound), 1);
        frame(8);
    }
}

TEST_F(Notices, TheSocialPageInvitationOpensThePageFromAnyScene)
{
    open<LineAtPop>();
    press(*lineAt, "close_btn");
    // Turning the invitation down opens no page; accepting it below opens one and closes the
    // popup.
    EXPECT_TRUE(opened.empty());
    frame(8);
    open<LineAtPop>();
    press(*lineAt, "_in.lineAt_btn");
    EXPECT_EQ(opened, std::vector<std::string>{AppConfig::instance().socialPageUrl});
    EXPECT_EQ(lineAt->stat, PopUp::STAT_CLOSING);
    // One for each of the two presses, whichever the answer.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 2);
}

TEST_F(Notices, TheHelpShowsTheGachaAndBinCalloutsOnceTheyAreThereAndCountsItsOpenings)
{
    struct Case {
        int32_t rank;
        int32_t gachaIntro;
        // The two callouts have separate conditions: the bin needs rank 2, the gacha its
        // introduction flag. The middle case shows the bin without the gacha.
        bool gacha, bin;
    } cases[] = {{1, 0, false, false}, {2, 0, false, true}, {2, 1, true, true}};
    uint32_t count = st().log_helpOpenCnt();
    for (const auto& c : cases) {
        // Makes a short label from both values: 10, 20 and 21.
        SCOPED_TRACE(c.rank * 10 + c.gachaIntro);
        // Both values are set before the opening, as the callouts are checked against the state
        // the help opens with.
        st().rank(c.rank);
        st().gachaInitPopDispFlg(c.gachaIntro);
        open<HelpPop>();
        EXPECT_EQ(shown(*help, "gacha_mc"), c.gacha);
        EXPECT_EQ(shown(*help, "gomibako_mc"), c.bin);
        for (const char* always : {"line_mc", "logo_mc", "neta_mc", "lane_mc", "base_mc"})
            EXPECT_TRUE(shown(*help, always)) << always;
        // The count starts from whatever the state held before the loop, so each opening must add
        // exactly one, in memory and in the stored data.
        EXPECT_EQ(st().log_helpOpenCnt(), ++count);
        EXPECT_EQ(gameStore().data["log_helpOpenCnt"].toInt(), static_cast<int>(count));
        press(*help, "close_btn");
        frame(8);
        EXPECT_EQ(help->stat, PopUp::STAT_CLOSED);
    }
}
