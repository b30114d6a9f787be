/*
 * Runs the interstitial's life: show raises the clip, mutes the sound and puts the rectangle
 * advert in place of the others, and close undoes this. The _isShown flag guards both, so a
 * repeated call does not run the start or end callback again. The idle trigger counts stage
 * frames, while clicks and moves heard by the application object set the count back to zero; at
 * the limit it calls show itself.
 */
#include "ads/BaseInterAdMC.h"

#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "platform/Stage.h"
#include "shell/Main.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

namespace {
void systemMute(Main* main, bool on)
{
    if (!main || !main->soundMaster || !main->soundMaster->sm)
        return;
    if (on)
        main->soundMaster->sm->mute(true);
    else
        main->soundMaster->sm->unMute(true);
}
} // namespace

BaseInterAdMC::BaseInterAdMC(Main& m, AdManager& adManager) : main(&m), adManager_(adManager)
{
    visible = false;
    stop();
}

// The idle handlers capture this and are registered on the application object and the stage, so
// they are taken off before the clip goes.
BaseInterAdMC::~BaseInterAdMC() { listenHouchi(false); }

void BaseInterAdMC::setup(rt::DisplayObject* dummy, rt::DisplayObject* button, double defaultHouchiSec)
{
    // The limit is kept in frames: 60 seconds at 30 frames a second would give 1800.
    houchiFrameLimit = static_cast<std::int32_t>(defaultHouchiSec * main->fps);
    adDummy = dummy;
    closeButton = button;
    if (auto* b = dynamic_cast<rt::EventDispatcher*>(closeButton))
        closeListener_ = b->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { onCloseButton(); }, *this);
}

void BaseInterAdMC::show(const std::string& interAdType)
{
    AdManager* ads = adManager_.get();
    // While the advert is up, another call only applies the mute again; the callbacks and the
    // other adverts are left alone.
    if (_isShown) {
        systemMute(main, true);
        return;
    }
    _isShown = true;
    if (ads)
        ads->callInterAdStartCallback(false, interAdType);
    changeDispType(interAdType);
    if (ads) {
        ads->_stop_jishaWall();
        ads->_stop_jishaZengamen();
    }
    systemMute(main, true);
    if (ads) {
        ads->hideAllAds();
        ads->showInterAdRectan(adDummy);
    }
    visible = true;
    keepTop();
}

void BaseInterAdMC::close()
{
    if (!_isShown)
        return;
    _isShown = false;
    visible = false;
    if (parent())
        parent()->setChildIndex(*this, 0);
    systemMute(main, false);
    if (AdManager* ads = adManager_.get()) {
        ads->closeInterAdRectan();
        ads->unHideAllAds();
        ads->callInterAdEndCallback();
        ads->resetRectanAdCondition();
    }
}

void BaseInterAdMC::keepTop()
{
    if (auto* p = parent())
        p->setChildIndex(*this, p->numChildren() - 1);
}

void BaseInterAdMC::onCloseButton() { close(); }

void BaseInterAdMC::setHouchi(bool on, double sec)
{
    // A value of -1 keeps the present limit; another value, in seconds, replaces it.
    if (sec != -1)
        houchiFrameLimit = static_cast<std::int32_t>(sec * main->fps);
    _isEnabledHouchi = on;
    houchiFrameCount = 0;
    listenHouchi(on);
}

void BaseInterAdMC::listenHouchi(bool on)
{
    rt::Stage* stage = rt::Stage::current();
    if (!on) {
        if (clickListener_)
            main->removeEventListener(clickListener_);
        if (moveListener_)
            main->removeEventListener(moveListener_);
        if (frameHandler_ && stage)
            stage->removeFrameHandler(frameHandler_);
        // Zero means not registered. The tests below rely on it, so switching on twice does not
        // add a second set of handlers.
        clickListener_ = moveListener_ = frameHandler_ = 0;
        return;
    }
    if (!clickListener_)
        clickListener_ = main->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { houchiFrameCount = 0; }, *this);
    if (!moveListener_)
        moveListener_ = main->addEventListener(rt::MouseEvent::MOUSE_MOVE, [this](rt::Event&) { houchiFrameCount = 0; }, *this);
    if (!frameHandler_ && stage)
        frameHandler_ = stage->addFrameHandler([this] { onHouchiFrame(); }, *this);
}

void BaseInterAdMC::onHouchiFrame()
{
    AdManager* ads = adManager_.get();
    // These conditions pause the count without clearing it, so idle frames gathered earlier still
    // count once they no longer hold.
    if (!ads || _isShown || main->chudanFlg == 1 || !ads->isReadyInterAdRectan() || ads->_is_disp_jishaZengamen())
        return;
    ++houchiFrameCount;
    if (houchiFrameCount >= houchiFrameLimit) {
        houchiFrameCount = 0;
        show(InterAdType::HOUCHI);
    }
}
