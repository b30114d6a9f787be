/*
 * Builds the failure notice from its library symbol, slides it in and out, and closes it from its
 * button. The click handler only raises a flag; the next play_loop lowers it and starts the close.
 * Both tweens drive the y of the same container, so opening and closing each stop the other's
 * tween before starting their own.
 */
#include "ads/VideoRewardFailPop.h"

#include "platform/MovieClip.h"
#include "platform/Tween.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

VideoRewardFailPop::VideoRewardFailPop(Main* main, rt::DisplayObjectContainer* scene)
    : PopUp(main, scene, OPEN_SEC, CLOSE_SEC, FADE_TYPE_ALL, 0, 0)
{
    rt::SymbolLibrary::instance().populate(*this, SYMBOL);
    _in = &rt::child<rt::DisplayObject>(*this, "_in");
    close_btn = &rt::child<rt::MovieClip>(*this, "close_btn");
    // The panel and the button are moved, not copied, into the container, so _in and close_btn
    // still point at the live objects.
    auto box = std::make_unique<rt::Sprite>();
    box->name = "container";
    box->addChild(removeChild(*_in));
    box->addChild(removeChild(*close_btn));
    container = &addChild(std::move(box));

    // The tweens run in frames of the nominal rate: 12 to open, 7.2 to close.
    openTween_ = std::make_unique<rt::Tween>(*container, rt::TweenProp::Y, rt::Ease::backEaseOut, SLIDE, 0,
                                             Main::DEFALT_FPS * OPEN_SEC);
    // Stopped at once, so the panel does not move before _open or _close asks for it.
    openTween_->stop();
    closeTween_ = std::make_unique<rt::Tween>(*container, rt::TweenProp::Y, rt::Ease::noneEaseNone, 0, SLIDE,
                                              Main::DEFALT_FPS * CLOSE_SEC);
    closeTween_->stop();
}

VideoRewardFailPop::~VideoRewardFailPop() = default;

void VideoRewardFailPop::_init()
{
    if (main && main->buttonManager)
        main->buttonManager->regist(
            close_btn,
            [this](rt::Event&) {
                // A click while the notice is still sliding in or out is dropped.
                if (stat == STAT_OPENED)
                    closeBtnFlg = true;
            },
            "click", 0.9);
}

void VideoRewardFailPop::_remove()
{
    // Without a main, _init registered nothing, so there is nothing to take back.
    if (!main)
        return;
    if (main->buttonManager)
        main->buttonManager->removeEventListenerMC(close_btn);
    if (main->myClickManager)
        main->myClickManager->removeEventListenerAll(*this);
}

void VideoRewardFailPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    PopUp::_open(slideStartX, slideStartY);
    // A click left over from an earlier showing would otherwise close the notice on its next
    // play_loop.
    closeBtnFlg = false;
    closeTween_->stop();
    openTween_->start();
}

void VideoRewardFailPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    PopUp::_close(slideEndX, slideEndY);
    openTween_->stop();
    closeTween_->start();
}

void VideoRewardFailPop::play_loop()
{
    PopUp::play_loop();
    if (!closeBtnFlg)
        return;
    // Lowered before closing, so one click gives one close and one sound.
    closeBtnFlg = false;
    _close();
    if (main && main->soundMaster_capsule)
        main->soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BUTTON);
}
