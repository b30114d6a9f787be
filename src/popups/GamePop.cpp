/*
 * Base of the popups: it fills itself from a named symbol, moves the sliding parts into a
 * container with an opening and a closing tween, and guards the buttons. A click reaches a handler
 * only while the popup is open and no child popup is active; the handler usually raises a flag,
 * and the subclass's play_loop() collects it with take(). Subclasses register buttons in _init(),
 * and _remove() or the destructor takes them off the button manager. Opening and closing both
 * clear the flags, so clicks do not carry over between showings.
 */
#include "popups/GamePop.h"

#include "platform/Easing.h"
#include "platform/Tween.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/RewardedVideo.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

#include <algorithm>

GamePop::GamePop(Main* m, rt::DisplayObjectContainer* parent, const std::string& symbol, Shape shape)
    : PopUp(m, parent, shape.openSec, shape.closeSec, shape.fadeType), shape_(std::move(shape))
{
    if (main) {
        stm = main->stm;
        pro = main->pro;
        buttonManager = main->buttonManager.get();
        myClickManager = main->myClickManager.get();
        soundMaster_capsule = main->soundMaster_capsule;
        bitmapDataMaster = main->bitmapDataMaster;
        mcFactory = main->mcFactory;
    }
    // The manager may be gone before this popup is, so the clean-up goes through this weak
    // reference and not the plain pointer.
    buttonManagerRef_ = rt::WeakRef<ButtonManager>(buttonManager);
    name = symbol;
    rt::SymbolLibrary::instance().populate(static_cast<rt::Sprite&>(*this), symbol);
    if (!shape_.sliding.empty())
        buildContainer();
}

GamePop::~GamePop()
{
    if (ButtonManager* bm = buttonManagerRef_.get())
        for (auto& b : buttons_)
            if (rt::DisplayObject* o = b.get())
                bm->removeEventListenerMC(o);
}

void GamePop::buildContainer()
{
    // The container takes the place of the lowest sliding child, so what the picture draws
    // below it (a backdrop) stays below and what it draws above stays above.
    int at = numChildren();
    for (const std::string& n : shape_.sliding)
        at = std::min(at, getChildIndex(rt::child<rt::DisplayObject>(*this, n)));
    auto& c = addChildAt(std::make_unique<rt::Sprite>(), at);
    c.name = "container";
    c.mouseEnabled = shape_.containerTakesInput;
    for (const std::string& n : shape_.sliding)
        c.reparent(rt::child<rt::DisplayObject>(*this, n));
    container = &c;
    // 12 frames in and 7.2 out at the nominal rate, whatever rate the popup itself counts in.
    double in = shape_.slideInSec * Main::DEFALT_FPS;
    double out = shape_.closeSec * Main::DEFALT_FPS;
    tweenOpen_ = std::make_unique<rt::Tween>(c, rt::TweenProp::Y, &rt::Ease::backEaseOut, shape_.slide, 0, in);
    // Both tweens wait stopped and the container rests at 0, its open position, until _open() or
    // startSlideIn() sets it moving.
    tweenOpen_->stop();
    tweenClose_ = std::make_unique<rt::Tween>(c, rt::TweenProp::Y, &rt::Ease::noneEaseNone, 0, shape_.slide, out);
    tweenClose_->stop();
    c.y = 0;
}

void GamePop::_init()
{
    // This return ends only the base step. An override goes on to register its buttons, so
    // _remove() belongs between two calls of _init().
    if (initialised_)
        return;
    initialised_ = true;
    for (auto& c : childPops_)
        if (GamePop* p = c.get())
            p->_init();
}

void GamePop::_remove()
{
    if (ButtonManager* bm = buttonManagerRef_.get())
        for (auto& b : buttons_)
            if (rt::DisplayObject* o = b.get())
                bm->removeEventListenerMC(o);
    buttons_.clear();
    for (auto& c : childPops_)
        if (GamePop* p = c.get())
            p->_remove();
    initialised_ = false;
}

void GamePop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    // Opening may run code that destroys this popup, so the reference is tested before its members
    // are used; _close() does the same.
    rt::WeakRef<GamePop> self(this);
    PopUp::_open(slideStartX, slideStartY);
    if (!self)
        return;
    clearFlags();
    for (auto& o : offers_)
        o->reset();
    // A reopening can come while the closing slide still runs, and both tweens move the same y.
    if (tweenClose_)
        tweenClose_->stop();
    if (shape_.slideInAtOpen)
        startSlideIn();
}

void GamePop::startSlideIn()
{
    if (tweenOpen_)
        tweenOpen_->start();
}

void GamePop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    rt::WeakRef<GamePop> self(this);
    PopUp::_close(slideEndX, slideEndY);
    if (!self)
        return;
    clearFlags();
    if (tweenOpen_)
        tweenOpen_->stop();
    if (tweenClose_)
        tweenClose_->start();
}

void GamePop::play_loop() { PopUp::play_loop(); }

// The sliding parts left the popup's own child list when the container was built. The second
// search lets callers go on using a path such as "_in.ok_btn" either way.
rt::DisplayObject* GamePop::findPart(const std::string& path) const
{
    if (rt::DisplayObject* o = rt::detail::findChildPath(*this, path))
        return o;
    return container ? rt::detail::findChildPath(*container, path) : nullptr;
}

// Clicks during the opening or closing, or under an active child popup, are ignored.
bool GamePop::acceptsInput() const { return stat == STAT_OPENED && !childPopActive(); }

// The test is made at the time of the click. Actions hold plain pointers into the popup, so the
// weak reference has to be checked before one is run. The button is remembered for removal later.
void GamePop::guarded(rt::DisplayObject& button, std::function<void()> action, const char* eventType, double scale)
{
    if (!buttonManager)
        return;
    rt::WeakRef<GamePop> self(this);
    buttonManager->regist(&button, [self, action = std::move(action)](rt::Event&) {
        if (GamePop* p = self.get(); p && p->acceptsInput())
            action();
    }, eventType, scale);
    buttons_.emplace_back(&button);
}

void GamePop::flagButton(rt::DisplayObject& button, bool& flag, double scale, std::function<bool()> also)
{
    // The flag is a member of this popup: the handler reaches it only while the popup lives.
    bool* f = &flag;
    flags_.push_back(f);
    guarded(button, [f, also = std::move(also)] {
        if (!also || also())
            *f = true;
    }, "click", scale);
}

void GamePop::pressButton(rt::DisplayObject& button, std::function<void()> action)
{
    guarded(button, std::move(action), "mouseDown", 1);
}

void GamePop::actButton(rt::DisplayObject& button, std::function<void()> action, double scale)
{
    guarded(button, std::move(action), "click", scale);
}

// The flag is lowered even when the popup is not open, so an early or late click is dropped and
// not kept for later.
bool GamePop::take(bool& flag)
{
    bool raised = flag;
    flag = false;
    return raised && stat == STAT_OPENED;
}

void GamePop::clearFlags()
{
    for (bool* f : flags_)
        *f = false;
}

void GamePop::playSE(std::int32_t id)
{
    if (soundMaster_capsule)
        soundMaster_capsule->playSE(id);
}

void GamePop::soundOperation(const std::string& opName, std::int32_t id)
{
    registerOperation(opName, [this, id] { playSE(id); });
}

void GamePop::dispatch(const std::string& type) { dispatchEvent(type); }

// Closes before it sends the event, so a listener finds this popup already leaving when it opens
// another or starts a video.
void GamePop::closeWith(const std::string& eventType)
{
    _close();
    dispatch(eventType);
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

bool GamePop::childPopActive() const
{
    for (auto& c : childPops_)
        if (GamePop* p = c.get(); p && p->_isActive())
            return true;
    return false;
}

void GamePop::stepChildPops()
{
    // A child's step may change the list, so a copy is walked; children destroyed on the way are
    // skipped through their weak references.
    std::vector<rt::WeakRef<GamePop>> snapshot = childPops_;
    for (auto& c : snapshot)
        if (GamePop* p = c.get())
            p->play_loop();
}

// Starts at this popup and climbs the parents, so a child popup without a manager of its own gets
// that of the nearest popup above it.
PopUpManager* GamePop::scenePopupManager() const
{
    for (const rt::DisplayObject* o = this; o; o = o->parent())
        if (auto* p = dynamic_cast<const PopUp*>(o); p && p->popupManager())
            return p->popupManager();
    return nullptr;
}

RewardedVideo& GamePop::addOffer(const std::string& adEventName)
{
    // Each offer is allocated on its own, so the returned reference stays valid as the list grows.
    offers_.push_back(std::make_unique<RewardedVideo>(adEventName));
    return *offers_.back();
}

// Hands the video a reward and a question whether it is still wanted. The answer turns false once
// the popup is destroyed or no longer open, and the weak reference lets the request outlive the
// popup.
bool GamePop::playRewarded(RewardedVideo& offer, std::function<void()> reward)
{
    rt::WeakRef<GamePop> self(this);
    RewardedVideo::Request r;
    r.popupManager = scenePopupManager();
    r.stillWanted = [self] { return self && self->stat == STAT_OPENED; };
    r.reward = std::move(reward);
    return offer.play(std::move(r));
}
