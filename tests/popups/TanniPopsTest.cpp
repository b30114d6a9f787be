/*
 * Checks the timing of a unit popup's opening, and what it and a second, explanatory popup write
 * to the save as they close. The unit number goes into the popup before it opens. Closing runs the
 * scene's hook first and sets the seen flag after it, so a hook can still tell a first showing.
 * Restarting the game then shows whether the flags were saved.
 */
#include "PopupFixture.h"

#include "platform/TextField.h"
#include "popups/TanniPops.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Tanni : PopupFixture {
    TanniPop* tanni = nullptr;
    TanniInitPop* init = nullptr;

    void SetUp() override
    {
        PopupFixture::SetUp();
        enter([this](PopTestScene& s) {
            tanni = s.popupManager->regist<TanniPop>(0);
            init = s.popupManager->regist<TanniInitPop>(0);
        });
    }
    int flagOf(int no) { return (*st().tanniDispFlgs)[static_cast<size_t>(no)]; }
};
} // namespace

TEST_F(Tanni, TheContentsComeInOnTheThirtySeventhOfFortyEightOpeningSteps)
{
    tanni->no = 1;
    popups().openPopUp<TanniPop>();
    auto& in = *tanni->findPart("_in");
    auto& close = *tanni->findPart("close_btn");
    // Steps 1 to 36 keep the contents hidden and step 37 shows them and sets up the slide, so the
    // slide's first moving step is 38, its 11th is 48 and its 12th is 49.
    for (int k = 1; k <= 36; ++k) {
        frame();
        ASSERT_FALSE(in.visible) << k;
        ASSERT_FALSE(close.visible) << k;
        ASSERT_DOUBLE_EQ(tanni->container->y, 0) << "no slide yet";
    }
    frame();
    EXPECT_TRUE(in.visible);
    EXPECT_TRUE(close.visible);
    EXPECT_EQ(tanni->part<rt::TextField>("_in.currentTanni_text").text(), "B");
    EXPECT_DOUBLE_EQ(tanni->container->y, 200) << "the slide starts in this step and moves from the next";
    tapAndStep(close); // steps 38 and 39: still opening
    EXPECT_LT(tanni->container->y, 200);
    frame(8);
    EXPECT_EQ(tanni->stat, PopUp::STAT_OPENING);
    frame();
    EXPECT_EQ(tanni->stat, PopUp::STAT_OPENED) << "opened on the 48th step";
    EXPECT_LT(tanni->container->y, 0) << "the slide's 11th step, above its rest";
    frame();
    EXPECT_DOUBLE_EQ(tanni->container->y, 0) << "settled by its 12th";
    EXPECT_EQ(flagOf(1), 0) << "the press during the opening was lost";
}

TEST_F(Tanni, ClosingWritesTheUnitsFlagAfterTheScenesHookAndSavesIt)
{
    struct Case {
        int no;
        // The letters run from A to Z for 0 to 25 and then in pairs: 129 - 26 = 103 = 3 * 26 + 25,
        // which gives D and Z. 130 has no letters, and its flag is not looked up.
        const char* letters;
    } cases[] = {{0, "A"}, {1, "B"}, {129, "DZ"}, {130, ""}};
    for (auto c : cases) {
        SCOPED_TRACE(c.no);
        tanni->no = c.no;
        std::vector<int> seenInHook;
        // The hook refers to this pass's own variables, so it must not run after the pass ends.
        popups().registPopUpEvent<TanniPop>(PopUpEvent::CLOSING, [&] {
            seenInHook.push_back(c.no < 130 ? flagOf(c.no) : -1);
        });
        popups().openPopUp<TanniPop>();
        frame(48);
        ASSERT_EQ(tanni->stat, PopUp::STAT_OPENED);
        EXPECT_EQ(tanni->part<rt::TextField>("_in.currentTanni_text").text(), c.letters);
        trail.clear();
        tapAndStep(*tanni->findPart("close_btn"));
        EXPECT_EQ(trail.back(), "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON));
        if (c.no < 130) {
            EXPECT_EQ(seenInHook, std::vector<int>{0});
            EXPECT_EQ(flagOf(c.no), 1);
        }
        frame(8);
    }
    restartGame();
    EXPECT_EQ(flagOf(0), 1);
    EXPECT_EQ(flagOf(1), 1);
    // Unit 2 was not opened, so its flag shows that closing marks just its own unit.
    EXPECT_EQ(flagOf(2), 0);
    EXPECT_EQ(flagOf(129), 1);
}

TEST_F(Tanni, TheExplanationIsMarkedSeenAsItClosesAndThatIsSaved)
{
    int seenInHook = -1;
    popups().registPopUpEvent<TanniInitPop>(PopUpEvent::CLOSING, [&] { seenInHook = st().tanniInitPopDispFlg(); });
    popups().openPopUp<TanniInitPop>();
    frame(12);
    tapAndStep(*init->findPart("close_btn"));
    EXPECT_EQ(seenInHook, 0);
    EXPECT_EQ(st().tanniInitPopDispFlg(), 1);
    restartGame();
    EXPECT_EQ(st().tanniInitPopDispFlg(), 1);
}
