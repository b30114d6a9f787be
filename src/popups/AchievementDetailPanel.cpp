/*
 * Fills a panel with one achievement's title, text and picture, and turns taps on its two buttons
 * into share calls. The tap handlers only raise flags; play_loop reads and clears them on the next
 * step and does the sharing with whatever _update stored last. _init registers the buttons, and
 * _remove, which the destructor also runs, unregisters them.
 */
#include "popups/AchievementDetailPanel.h"

#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/AchievementRows.h"
#include "popups/PopShare.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

namespace {
// Builds the symbol's children and hands the clip back, so the call fits inside the initialiser of
// title_text. That member is declared first, so the children exist before the later lookups run.
rt::MovieClip& populated(rt::MovieClip& self)
{
    rt::SymbolLibrary::instance().populate(self, AchievementDetailPanel::SYMBOL);
    return self;
}
constexpr double PRESS_SCALE = 0.9;
} // namespace

AchievementDetailPanel::AchievementDetailPanel()
    : title_text(rt::child<rt::TextField>(populated(*this), "title_text")),
      detail_text(rt::child<rt::TextField>(*this, "detail_text")),
      icon(rt::child<rt::DisplayObjectContainer>(*this, "icon")), lock_mc(rt::child(*this, "lock_mc")),
      share_btn(rt::child(*this, "share_btn")), insta_btn(rt::child(*this, "insta_btn")), picture_(icon),
      instaAllowed_(PopShare::imageShareAllowed())
{
    // Never offered on Android.
    insta_btn.visible = instaAllowed_;
}

AchievementDetailPanel::~AchievementDetailPanel() { _remove(); }

void AchievementDetailPanel::_init()
{
    Main* m = Main::getInstance();
    ButtonManager* bm = m ? m->buttonManager.get() : nullptr;
    // A held manager means the buttons are already registered, so a repeated call does nothing
    // until _remove has reset the reference.
    if (!bm || buttonManager_)
        return;
    buttonManager_ = rt::WeakRef<ButtonManager>(bm);
    // The handlers hold a weak reference, so a call after the panel is gone does nothing.
    rt::WeakRef<AchievementDetailPanel> self(this);
    bm->regist(&share_btn, [self](rt::Event&) {
        if (self)
            self->shareBtnFlg_ = true;
    }, "click", PRESS_SCALE);
    bm->regist(&insta_btn, [self](rt::Event&) {
        if (self && self->instaAllowed_)
            self->instaBtnFlg_ = true;
    }, "click", PRESS_SCALE);
}

void AchievementDetailPanel::_remove()
{
    if (ButtonManager* bm = buttonManager_.get()) {
        bm->removeEventListenerMC(&share_btn);
        bm->removeEventListenerMC(&insta_btn);
    }
    buttonManager_.reset();
}

void AchievementDetailPanel::_update(std::int32_t no)
{
    no_ = no;
    name_ = AchievementRows::name(no);
    detail_ = AchievementRows::detail(no);
    picture_.set(AchievementRows::picture(no));
    lock_mc.visible = false;
    icon.visible = true;
    // The number is zero-based inside and one-based on screen: no 11 gives "12." before the name.
    title_text.setText(std::to_string(no + 1) + "." + name_);
    detail_text.setText(detail_);
}

std::string AchievementDetailPanel::shareText() const
{
    return SysUtil::shareTextTitleFirst(" Achievement " + std::to_string(no_ + 1) + "「" + name_ + "」" +
                                        PopShare::timeTravelerMark());
}

void AchievementDetailPanel::play_loop()
{
    bool insta = instaBtnFlg_, share = shareBtnFlg_;
    // Cleared before the check below, so a tap made before the first detail is dropped instead of
    // firing later.
    instaBtnFlg_ = shareBtnFlg_ = false;
    // Nothing is shown before the first detail.
    if (no_ < 0)
        return;
    if (insta) {
        PopShare::shareImage(picture_.picture());
        playButtonSound();
    }
    if (share) {
        PopShare::share(shareText(), picture_.picture());
        playButtonSound();
    }
}

void AchievementDetailPanel::playButtonSound()
{
    Main* m = Main::getInstance();
    if (m && m->soundMaster_capsule)
        m->soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BUTTON);
}
