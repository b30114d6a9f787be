/*
 * Checks the timing between an advert frame, its sponsor label and the advert itself in three
 * popups. Each case sets what its popup needs, opens it and steps the scene until the recorder
 * sees a "show:" call. Before each step the test compares the visible opacity of label and frame,
 * and counts the steps on which the frame is up but empty. The popup is closed fully before the
 * next case starts.
 */
#include "PopupFixture.h"

#include "platform/BitmapData.h"
#include "popups/FeverResultPop.h"
#include "popups/RankupPop.h"
#include "popups/SushiReleasePop.h"

#include <functional>
#include <string>

using namespace poptest;

namespace {

// The three popups that carry the page MRec, each in its own scene as the main game registers
// them.
struct AdvertFrames : PopupFixture {
    SushiReleasePop* release = nullptr;
    RankupPop* rankup = nullptr;
    FeverResultPop* result = nullptr;

    void SetUp() override
    {
        PopupFixture::SetUp();
        enter([this](PopTestScene& s) {
            release = s.popupManager->regist<SushiReleasePop>(1);
            rankup = s.popupManager->regist<RankupPop>(1);
            result = s.popupManager->regist<FeverResultPop>(0);
        });
    }
    // How opaque the object shows on the stage: nothing while it or a parent is hidden.
    static double shownAlpha(const rt::DisplayObject& o)
    {
        double a = 1;
        for (const rt::DisplayObject* p = &o; p; p = p->parent()) {
            if (!p->visible)
                return 0;
            a *= p->alpha;
        }
        return a;
    }
};

} // namespace

TEST_F(AdvertFrames, TheSponsorLabelShowsOnlyWithItsFrameAndTheFrameWaitsAtMostSevenFramesForItsAdvert)
{
    struct Case {
        const char* what;
        std::function<GamePop&()> open;
        const char* frame;
        const char* label;
    };
    const Case cases[] = {
        {"the new-sushi notice",
         [this]() -> GamePop& {
             release->sushiNo = 2;
             popups().openPopUp<SushiReleasePop>();
             return *release;
         },
         "waku.frame", "waku.label"},
        {"the rank-up notice",
         [this]() -> GamePop& {
             rankup->rankNo = 2;
             popups().openPopUp<RankupPop>();
             return *rankup;
         },
         "_in.ad_waku.frame", "_in.ad_waku.label"},
        {"the fever result",
         [this]() -> GamePop& {
             result->captureBd = std::make_shared<rt::BitmapData>(600, 600, false, 0xFFFFFFFF);
             popups().openPopUp<FeverResultPop>();
             return *result;
         },
         "waku.frame", "waku.label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the previous popup's calls; otherwise its "show:" would end the loop at once.
        ads.calls.clear();
        GamePop& pop = c.open();
        int emptyFrames = 0;
        int frames = 0;
        // The limit of 300 turns an advert that does not come into a failed assertion instead of
        // an endless loop.
        for (; frames < 300 && ads.count("show:") == 0; ++frames) {
            const rt::DisplayObject& frameArt = *pop.findPart(c.frame);
            const rt::DisplayObject& label = *pop.findPart(c.label);
            // The small tolerance absorbs rounding in the two alpha products.
            EXPECT_LE(shownAlpha(label), shownAlpha(frameArt) + 1e-9) << "step " << frames;
            emptyFrames += shownAlpha(frameArt) > 0;
            frame();
        }
        ASSERT_EQ(ads.count("show:"), 1) << "the advert came";
        EXPECT_LE(emptyFrames, 7) << "steps with the frame up and no advert in it, of " << frames;
        EXPECT_GT(emptyFrames, 0) << "the frame comes in before its advert";
        pop._close();
        frame(12);
        ASSERT_EQ(pop.stat, PopUp::STAT_CLOSED);
    }
}
