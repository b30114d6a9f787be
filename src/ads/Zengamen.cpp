/*
 * Takes the advert screen from loading to shown, failed or closed. _start shows the loading
 * animation and arms a timer; _complete, _error or the timer itself ends that wait. The close
 * button, stop and a timeout all end in call_zengamen_stop, and the application object hears of
 * each outcome through its own hook. The clip can be gone before this object is, so it is fetched
 * and checked before use.
 */
#include "ads/Zengamen.h"

#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"

Zengamen::Zengamen(Main& main, const std::string&, std::uint32_t, const std::string& appPrefix, int variant)
    : vNo(appPrefix), main_(main), clip_(rt::SymbolLibrary::instance().create(SYMBOL))
{
    rt::MovieClip& c = *clip_.get();
    c.name = SYMBOL;
    haikei = &rt::child<rt::DisplayObject>(c, "haikei");
    ad_waku = &rt::child<rt::MovieClip>(c, "ad_waku");
    close_btn = &rt::child<rt::DisplayObject>(c, "ad_waku.close_btn");
    loading = &rt::child<rt::MovieClip>(c, "loading");
    ad_waku->gotoAndStop(variant == 0 || variant == 1 ? 1 : 2);
    closeListener_ =
        close_btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { call_zengamen_stop(0); }, *this);
    ad_waku->visible = false;
    // Off the visible area until _start or _complete moves it to 0, 0.
    park();
    adZengamen = std::make_unique<AdZengamen>(*this, main, appPrefix);
    loading->stop();
}

Zengamen::~Zengamen()
{
    // The clip may already be gone with the application object's children at the end of the run;
    // one still in the tree is taken out by its holder.
    if (clip_.get() && closeListener_)
        close_btn->removeEventListener(closeListener_);
    disarm();
    adZengamen.reset();
}

void Zengamen::park()
{
    if (rt::MovieClip* c = clip_.get()) {
        c->x = -3000;
        c->y = -3000;
    }
}

void Zengamen::set_alpha(double alpha)
{
    if (clip_.get())
        haikei->alpha = alpha;
}

void Zengamen::_start()
{
    rt::MovieClip* c = clip_.get();
    if (!c)
        return;
    adZengamen->_set(AD_X, AD_Y);
    c->visible = true;
    ad_waku->visible = false;
    loading->visible = true;
    loading->play();
    clip_.addToFront(main_);
    // A screen whose page failed is not started again.
    if (stat == STAT_FAILED)
        return;
    // Reached only by a screen that has not failed; a failed one keeps its parked position.
    c->x = 0;
    c->y = 0;
    adZengamen->_start();
    // A second _start must not leave the earlier timer running, or it would cut the new wait
    // short.
    disarm();
    timer_ = rt::Scheduler::instance().setTimeout([this] { onTimeout(); }, TIMEOUT_MS, *this);
    timerFlg = 1;
}

void Zengamen::disarm()
{
    // timerFlg tells whether timer_ is still to be cleared, so calling this again does nothing
    // more.
    if (timerFlg == 1)
        rt::Scheduler::instance().clear(timer_);
    timer_ = 0;
    timerFlg = 0;
}

void Zengamen::_complete()
{
    disarm();
    stat = STAT_SHOWN;
    if (rt::MovieClip* c = clip_.get()) {
        ad_waku->visible = true;
        loading->visible = false;
        loading->stop();
        c->x = 0;
        c->y = 0;
    }
    main_.call_zengamen_ok();
}

void Zengamen::_error()
{
    // Read later by _start, which then loads nothing, and by onTimeout, which then closes nothing.
    stat = STAT_FAILED;
    disarm();
    park();
    adZengamen->_stop();
    main_.call_zengamen_ng();
}

void Zengamen::onTimeout()
{
    // The timer has fired and its id is spent, so it is forgotten before disarm runs.
    timer_ = 0;
    if (stat == STAT_SHOWN || stat == STAT_FAILED) {
        timerFlg = 0;
        return;
    }
    disarm();
    call_zengamen_stop(0);
}

void Zengamen::call_zengamen_stop(int flag)
{
    clip_.removeFromParent();
    if (rt::MovieClip* c = clip_.get()) {
        c->visible = false;
        loading->stop();
    }
    park();
    adZengamen->_stop();
    adZengamen->compFlg = 0;
    // Told last, when the clip is out of the tree and the page has been stopped.
    main_.call_zengamen_stop(flag != 0);
}

void Zengamen::_remove()
{
    if (clip_.get() && closeListener_)
        close_btn->removeEventListener(closeListener_);
    // Zeroed so that the destructor does not remove the same listener again.
    closeListener_ = 0;
    disarm();
    clip_.removeFromParent();
    if (adZengamen)
        adZengamen->_stop();
}
