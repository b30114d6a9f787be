/*
 * Builds the popup from the "StandInPop" symbol and turns a tap into one answer. The click
 * handlers only set a flag; play_loop picks it up after the base popup's own step and calls
 * answer, which plays the sound, runs the hook, sends the event and closes.
 */
#include "game/StandInPop.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

namespace {
// The cast gives null for a missing child and for one of another type, so both end in the load
// error.
template <class T>
T* part(rt::DisplayObjectContainer& in, const char* name)
{
    T* found = dynamic_cast<T*>(in.findDescendant(name));
    if (!found)
        throw rt::LoadError(std::string("symbol StandInPop: no child '") + name + "'");
    return found;
}
} // namespace

StandInPopBase::StandInPopBase(Main* m, rt::DisplayObjectContainer* parent, std::string popName)
    : PopUp(m, parent, OPEN_SEC, CLOSE_SEC, FADE_TYPE_ALL), popName_(std::move(popName))
{
    name = popName_;
    auto& lib = rt::SymbolLibrary::instance();
    std::unique_ptr<rt::MovieClip> look = lib.create("StandInPop");
    rt::MovieClip& in = addChild(std::move(look));
    in.name = "_in";
    ok_btn = part<rt::MovieClip>(in, "ok_btn");
    cancel_area = part<rt::MovieClip>(in, "cancel_area");
    name_text = part<rt::TextField>(in, "name_text");
    detail_text = part<rt::TextField>(in, "detail_text");
    name_text->setText(popName_);
}

StandInPopBase::~StandInPopBase() = default;

void StandInPopBase::_init()
{
    ButtonManager* bm = main ? main->buttonManager.get() : nullptr;
    if (!bm)
        return;
    // A tap counts only while the popup stands fully open; one during the opening or closing
    // motion clears the flag.
    bm->regist(ok_btn, [this](rt::Event&) { okFlg_ = stat == STAT_OPENED; }, "click", 0.9);
    bm->regist(cancel_area, [this](rt::Event&) { cancelFlg_ = stat == STAT_OPENED; }, "click", 1);
}

void StandInPopBase::_remove()
{
    if (ButtonManager* bm = main ? main->buttonManager.get() : nullptr) {
        bm->removeEventListenerMC(ok_btn);
        bm->removeEventListenerMC(cancel_area);
    }
}

void StandInPopBase::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    okFlg_ = cancelFlg_ = false;
    // The hook runs before detail() is read, so the line can show what the hook has just changed.
    onOpen();
    detail_text->setText(detail());
    PopUp::_open(slideStartX, slideStartY);
}

void StandInPopBase::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    if (_isActive())
        onClose();
    PopUp::_close(slideEndX, slideEndY);
}

void StandInPopBase::play_loop()
{
    PopUp::play_loop();
    if (stat != STAT_OPENED) {
        okFlg_ = cancelFlg_ = false;
        return;
    }
    // If both flags were set since the last step, OK wins.
    if (okFlg_)
        answer(EVENT_OK);
    else if (cancelFlg_)
        answer(EVENT_CANCEL);
}

void StandInPopBase::answer(const std::string& eventType)
{
    okFlg_ = cancelFlg_ = false;
    if (main && main->soundMaster_capsule)
        main->soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BUTTON);
    // The hook or a listener may destroy the popup, so the weak reference is tested after each of
    // them before a member is touched again.
    rt::WeakRef<StandInPopBase> self(this);
    onAnswer(eventType == EVENT_OK);
    if (!self)
        return;
    dispatchEvent(eventType);
    // A listener may have closed or reopened the popup already.
    if (self && stat == STAT_OPENED)
        _close();
}
