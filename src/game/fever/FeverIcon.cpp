/*
 * Shows either a charging dial with the time left or a start button, according to the game time
 * since the last fever. _init makes the icon active and runs update, which hides all four parts
 * and then shows those that fit. Until _init, or without a game state, update does nothing.
 */
#include "game/fever/FeverIcon.h"

#include "game/ScenePieces.h"
#include "game/fever/SphereGauge.h"
#include "lane/LaneSound.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

FeverIcon::FeverIcon(StatesManager* stm) : stm_(stm)
{
    if (!stm_ && Main::getInstance())
        stm_ = Main::getInstance()->stm;
    ScenePieces::get().populate(*this, "FeverIcon");
    btn = &rt::child<rt::MovieClip>(*this, "btn");
    gauge = &rt::child<SphereGauge>(*this, "gauge");
    timelimit_text = &rt::child<rt::TextField>(*this, "timelimit_text");
    ng_mark = &rt::child(*this, "ng_mark");
    btn->mouseChildren = false;
    mouseEnabled = false;
    gotoAndStop(1);
    visible = false;
}

void FeverIcon::_init()
{
    stat_ = STAT_ACTIVE;
    visible = true;
    update();
}

void FeverIcon::update()
{
    if (stat_ != STAT_ACTIVE || !stm_)
        return;
    btn->visible = false;
    gauge->visible = false;
    timelimit_text->visible = false;
    ng_mark->visible = false;
    int32_t prevMode = mode_;
    btn->stop();

    double t = Main::gameTime() - stm_->states().lastFeverTime();
    double remaining = Pro::FEVER_INTERVAL_TIME - t;
    // At exactly the interval the icon is still charging, with 0 left; the button comes just
    // after.
    if (t > Pro::FEVER_INTERVAL_TIME) {
        mode_ = MODE_FULL;
        btn->visible = true;
        btn->gotoAndPlay(2);
        // Without produce the button is still shown, but it is barred and takes no press.
        bool earns = stm_->getProduces() > 0;
        ng_mark->visible = !earns;
        btn->mouseEnabled = earns;
        // Only the change into this mode sounds the notice, not each later update that stays in
        // it.
        if (prevMode != MODE_FULL)
            LaneSound::playSE(SOUND_ID::SYSTEM_NOTICE_FEVER);
    } else if (t >= 0) {
        mode_ = MODE_CHARGING;
        timelimit_text->setText(MyFuncs::TimeGetTimeString(remaining, 1));
        timelimit_text->visible = true;
        gauge->visible = true;
        // A quarter of the interval gone gives 25.
        gauge->update(t / Pro::FEVER_INTERVAL_TIME * 100);
    }
    // A last fever in the future (a clock set back) shows nothing until its time has come.
}

void FeverIcon::hideToNextUpdate()
{
    // Leaving MODE_FULL lets the notice sound again when the next charge is complete.
    mode_ = MODE_FEVER;
    visible = false;
}
