/*
 * Sets up the title's quiz button from the saved progress and decides which adverts may open with
 * the title. The button is built by the base class and only adjusted here, in the constructor;
 * startAdverts weighs the device, the stored answers and the consent dialog.
 */
#include "title/TitleScene.h"

#include "ads/AdManager.h"
#include "ads/MyOptIn.h"
#include "game/GameScene.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizScene.h"
#include "save/MySqlLite.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"
#include "sound/SOUND_ID.h"
#include "state/StatesManager.h"

TitleScene::TitleScene()
    : StandInScene("Nabelune", 0xFFF1D6, {{"Start", &GameScene::sceneClass()}, {"Quiz", &QuizScene::sceneClass()}},
                   SOUND_ID::BGM_TITLE, false)
{
    showQuizButton();
}

void TitleScene::showQuizButton()
{
    auto* button = dynamic_cast<rt::Sprite*>(getChildByName("btn_Quiz"));
    if (!button)
        return;
    // Null without an application object or state manager; the button is then hidden, and the
    // return below keeps *s from being used.
    const States* s = main_ && main_->stm ? &main_->stm->states() : nullptr;
    // The quiz opens with its first course, at the newest sushi 20.
    button->visible = s && QuizScene::isAnyUnlocked(s->newestSushiNo());
    if (!button->visible)
        return;
    std::string cleared = QuizScene::highestClearedName(*s);
    for (auto& c : button->children())
        if (auto* text = dynamic_cast<rt::TextField*>(c.get()); text && !cleared.empty())
            text->setText("Quiz (" + cleared + ")");
    if (QuizScene::hasUnshownUnlock(*s)) {
        auto mark = rt::SymbolLibrary::instance().create("QuizInfoMark");
        mark->name = "info_mark";
        mark->x = 160;
        mark->y = -36;
        button->addChild(std::move(mark)).gotoAndPlay(2);
    }
}

void TitleScene::startAdverts()
{
    AdManager& ads = *main_->adManager;
    OptInService* optIn = main_->mainShori ? main_->mainShori->optIn.get() : nullptr;
    auto stored = [this](const char* key) {
        // A missing store or key counts as 0, the same as an answer not given.
        if (!main_->so)
            return 0;
        auto it = main_->so->data.find(key);
        return it == main_->so->data.end() ? 0 : it->second.toInt();
    };
    bool ok = false;
    // ok is read after the call that fills it, since && goes left to right; if it comes back
    // false, the device counts as not asking first.
    bool askedFirst = OSInfo::isIos() && OSInfo::compCurrentOSVer(MyOptIn::IOS_TRACKING_VERSION, &ok) >= 0 && ok;
    // On iOS 14.5 and later nothing opens before the tracking question was answered.
    if (!askedFirst || stored("idfaauthorized") == 1)
        if (!optIn || !optIn->showConsentDialog())
            ads.showFooter();
    // This screen has its own condition: it opens only with a count of 0 and an accepted consent,
    // whatever was decided for the footer.
    if (ads.zengamenCnt == 0 && stored("consentAccepted") == 1)
        ads._start_jishaZengamen();
}

const SceneClass& TitleScene::sceneClass()
{
    static const SceneClass c{"TitleScene", [] { return std::make_unique<TitleScene>(); }};
    return c;
}
