/*
 * Checks the two review questions and the thanks popup in a scene whose listeners write every
 * answer to the shared trail. The questions only report and stay open, so the tests close them by
 * hand, while the thanks closes through its own button. Because clicks, events and hooks land in
 * one list, a single comparison proves both content and order.
 */
#include "PopupFixture.h"

#include "popups/ReviewPops.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Review : PopupFixture {
    ReviewPop* review = nullptr;
    Review2Pop* review2 = nullptr;
    ReviewThanksPop* thanks = nullptr;

    void SetUp() override
    {
        PopupFixture::SetUp();
        enter([this](PopTestScene& s) {
            review = s.popupManager->regist<ReviewPop>(0);
            review2 = s.popupManager->regist<Review2Pop>(0);
            thanks = s.popupManager->regist<ReviewThanksPop>(0);
        });
        // Each listener keeps its own copy of the name, since the list looped over is gone once
        // the loop ends. The second popup's entries get the prefix 2: to tell them apart.
        for (const std::string& e : {ReviewPop::EVENT_GOOD, ReviewPop::EVENT_NOTBAD, ReviewPop::EVENT_BAD})
            review->addEventListener(e, [this, e](rt::Event&) { trail.push_back(e); }, *main);
        for (const std::string& e : {Review2Pop::EVENT_OK, Review2Pop::EVENT_CANCEL})
            review2->addEventListener(e, [this, e](rt::Event&) { trail.push_back("2:" + e); }, *main);
    }
    template <class T>
    T& open()
    {
        T& p = nltest::need(popups().openPopUp<T>(), "popup opened");
        frame(12);
        // Assertions that return early need a void function, and this one returns a reference, so
        // failure ends the test directly.
        if (p.stat != PopUp::STAT_OPENED)
            nltest::endTest("the popup is not open after 12 steps");
        return p;
    }
    const std::string click = "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON);
};
} // namespace

TEST_F(Review, EachAnswerClicksThenReportsAndTheQuestionsStayOpen)
{
    struct Case {
        const char* button;
        std::string event;
    } cases[] = {{"_in.good_btn", "EVENT_GOOD"}, {"_in.notbad_btn", "EVENT_NOTBAD"}, {"_in.bad_btn", "EVENT_BAD"},
                 {"_in.ok_btn", "2:EVENT_OK"}, {"_in.cancel_btn", "2:EVENT_CANCEL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The event's first character picks the popup: 2:EVENT_OK opens the second question,
        // EVENT_GOOD the first.
        GamePop& p = c.event[0] == '2' ? static_cast<GamePop&>(open<Review2Pop>()) : open<ReviewPop>();
        trail.clear();
        tapAndStep(*p.findPart(c.button));
        EXPECT_EQ(trail, (std::vector<std::string>{click, c.event}));
        frame(10);
        EXPECT_EQ(p.stat, PopUp::STAT_OPENED) << "the scene closes the questions, not they themselves";
        // Closed by the test so that the next case starts from a closed popup.
        p._close();
        frame(8);
    }
}

TEST_F(Review, TheQuestionsSlideTheirContentsOnlyAndHaveNoCloseButton)
{
    EXPECT_EQ(review->findPart("close_btn"), nullptr);
    EXPECT_EQ(review2->findPart("close_btn"), nullptr);
    EXPECT_EQ(review->findPart("_in")->parent(), review->container);
    EXPECT_EQ(review->container->numChildren(), 1);
}

TEST_F(Review, TheThanksClosesWithItsButtonAndTheQuestionsBehindWait)
{
    traceClosing<ReviewThanksPop>("thanks closing");
    open<ReviewPop>();
    open<ReviewThanksPop>();
    tapAndStep(*review->findPart("_in.good_btn")); // covered by the thanks
    trail.clear();
    tapAndStep(*thanks->findPart("close_btn"));
    // Here the closing hook comes before the click, the reverse of the questions, which click
    // before they report.
    EXPECT_EQ(trail, (std::vector<std::string>{"thanks closing", click}));
    frame(8);
    EXPECT_EQ(thanks->stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(review->stat, PopUp::STAT_OPENED);
}
