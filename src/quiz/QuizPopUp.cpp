/*
 * Builds a popup from a named symbol and drives it by polling. A click only raises a bool; the
 * next play_loop acts on it, the close flag first and then the subclass's flags through
 * handleFlags. Opening and closing each run the base class transition together with one of two
 * opposite slides of the same container.
 */
#include "quiz/QuizPopUp.h"

#include "platform/Easing.h"
#include "platform/MovieClip.h"
#include "platform/Tween.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizLibrary.h"
#include "quiz/QuizScene.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

QuizPopUp::QuizPopUp(Main* m, rt::DisplayObjectContainer* parent, const std::string& symbol)
    : PopUp(m, parent, OPEN_SEC, CLOSE_SEC, FADE_TYPE_ALL)
{
    // Without a Main these pointers stay null, so the methods below test the ones they use.
    if (main) {
        stm = main->stm;
        buttonManager = main->buttonManager.get();
        soundMaster_capsule = main->soundMaster_capsule;
        myClickManager = main->myClickManager.get();
    }
    QuizLibrary::get().populate(static_cast<rt::Sprite&>(*this), symbol);
    auto holder = std::make_unique<rt::Sprite>();
    holder->name = "container";
    container_ = &addChild(std::move(holder));
    // Both parts move into the container so that one tween slides them together; whatever else the
    // symbol holds stays outside the slide.
    for (const char* name : {"_in", "close_btn"}) {
        rt::DisplayObject& part = rt::child(*this, name);
        container_->addChild(removeChild(part));
    }
    // Looked up under the container, because the parts are no longer direct children of the popup.
    _in = &rt::child<rt::MovieClip>(*container_, "_in");
    close_btn = &rt::child(*container_, "close_btn");
    const double fps = Main::DEFALT_FPS;
    tween_open = std::make_unique<rt::Tween>(*container_, rt::TweenProp::Y, rt::Ease::backEaseOut, SLIDE_Y, 0,
                                             fps * OPEN_SEC);
    tween_open->stop();
    tween_close = std::make_unique<rt::Tween>(*container_, rt::TweenProp::Y, rt::Ease::noneEaseNone, 0, SLIDE_Y,
                                              fps * CLOSE_SEC);
    tween_close->stop();
}

QuizPopUp::~QuizPopUp() = default;

void QuizPopUp::registFlagButton(rt::DisplayObject& button, bool& flag)
{
    if (!buttonManager)
        return;
    std::weak_ptr<void> life = lifeToken();
    // The handler keeps the flag's address, so the flag must live as long as the popup, as a
    // member does. The life token is tested before the popup or the flag is touched.
    bool* f = &flag;
    buttonManager->regist(
        &button,
        [this, life, f](rt::Event&) {
            if (!life.expired() && stat == STAT_OPENED)
                *f = true;
        },
        "click", 0.9);
}

void QuizPopUp::_init() { registFlagButton(*close_btn, closeBtnFlg); }

void QuizPopUp::_remove()
{
    if (buttonManager)
        buttonManager->removeEventListenerAll(this);
}

void QuizPopUp::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    PopUp::_open(slideStartX, slideStartY);
    // Both tweens drive the container's y, so the opposite one is stopped first; otherwise a close
    // during the opening slide would leave two tweens setting the same value.
    tween_close->stop();
    tween_open->start();
}

void QuizPopUp::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    PopUp::_close(slideEndX, slideEndY);
    tween_open->stop();
    tween_close->start();
}

void QuizPopUp::play_loop()
{
    PopUp::play_loop();
    if (closeBtnFlg) {
        closeBtnFlg = false;
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    handleFlags();
}

void QuizPopUp::playSE(std::int32_t id)
{
    if (soundMaster_capsule)
        soundMaster_capsule->playSE(id);
}

void QuizPopUp::toNewQuizScene()
{
    if (main && main->sceneController)
        main->sceneController->toScene(QuizScene::sceneClass());
}
