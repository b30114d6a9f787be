/*
 * Runs the rice dispenser's wait as a panel the player can open and tap to shorten. The remaining
 * time is not stored: it is worked out from lastShariMcDeactiveTime in the game state, and a tap
 * moves that time back. _init registers the buttons and hides the panel, _set shows it closed, and
 * play_loop then carries out the flags the press handlers raise. startOpening and startClosing
 * begin a move that call_panel_opened and call_panel_closed complete. Reward and tub presses are
 * only passed on as events.
 */
#include "lane/pieces/ShariMachinePanel.h"

#include "lane/pieces/PieceLibrary.h"
#include "lane/LaneSound.h"
#include "lane/pieces/ShariTimeGauge.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "state/States.h"
#include "state/StatesManager.h"

ShariMachinePanel::ShariMachinePanel() : ShariMachinePanel(Services{}) {}

ShariMachinePanel::ShariMachinePanel(Services services) : s_(std::move(services))
{
    Main* m = Main::getInstance();
    // Services passed in are kept. With no Main instance, stm and buttonManager can stay null, so
    // later uses test them.
    if (!s_.stm && m)
        s_.stm = m->stm;
    if (!s_.buttonManager && m)
        s_.buttonManager = m->buttonManager.get();
    if (!s_.now)
        s_.now = &Main::gameTime;
    if (!s_.monotonicMs)
        s_.monotonicMs = [] { return rt::clock().monotonicMs(); };
    if (!s_.manufacturer)
        s_.manufacturer = [] { return rt::DeviceProfile::current().manufacturer; };

    PieceLibrary::get().populate(*this, "ShariMachinePanel");
    mouseEnabled = false;
    open_btn = &rt::child<rt::MovieClip>(*this, "open_btn");
    time_text = &rt::child<rt::TextField>(*open_btn, "time_text");
    close_btn = &rt::child<rt::MovieClip>(*this, "close_btn");
    reward_btn = &rt::child<rt::MovieClip>(*this, "reward_btn");
    panel = &rt::child<rt::MovieClip>(*this, "panel");
    ohitsuUseWaku = &rt::child<rt::MovieClip>(*this, "ohitsuUseWaku");
    ohitsuNumText = &rt::child<rt::TextField>(*ohitsuUseWaku, "ohitsuNumText");
    ohitsuUseButton = &rt::child<rt::MovieClip>(*ohitsuUseWaku, "ohitsuUseButton");
    yudo_mc = &rt::child<rt::MovieClip>(*this, "yudo_mc");
    time_gauge = &rt::child<ShariTimeGauge>(*this, "panel._in.time_gauge");
    shari_mc = &rt::child<rt::MovieClip>(*this, "panel._in.shari_mc");
    tap_fukidashi = &rt::child<rt::MovieClip>(*this, "panel._in.tap_fukidashi");
    // The bobbing in play_loop is added to this y, so it has to be read before the box first
    // moves.
    ohitsuHomeY_ = ohitsuUseWaku->y;

    registerOperation("call_panel_opened", [this] { call_panel_opened(); });
    registerOperation("call_panel_closed", [this] { call_panel_closed(); });
}

ShariMachinePanel::~ShariMachinePanel()
{
    if (registered_ && s_.buttonManager) {
        for (rt::DisplayObject* b : {static_cast<rt::DisplayObject*>(close_btn), static_cast<rt::DisplayObject*>(open_btn),
                                     static_cast<rt::DisplayObject*>(reward_btn),
                                     static_cast<rt::DisplayObject*>(ohitsuUseButton), static_cast<rt::DisplayObject*>(panel)})
            s_.buttonManager->removeEventListenerMC(b);
    }
}

void ShariMachinePanel::_init()
{
    if (s_.buttonManager && !registered_) {
        rt::WeakRef<ShariMachinePanel> self(this);
        // Turns a member function into a handler that holds the panel weakly, so a press after its
        // destruction does nothing.
        auto on = [self](void (ShariMachinePanel::*fn)()) {
            return [self, fn](rt::Event&) {
                if (auto* p = self.get())
                    (p->*fn)();
            };
        };
        s_.buttonManager->regist(close_btn, on(&ShariMachinePanel::pressClose), "click", 0.9);
        s_.buttonManager->regist(open_btn, on(&ShariMachinePanel::pressOpen), "click", 0.9);
        s_.buttonManager->regist(reward_btn, on(&ShariMachinePanel::pressReward), "click", 0.9);
        s_.buttonManager->regist(ohitsuUseButton, on(&ShariMachinePanel::pressOhitsu), "click", 0.9);
        s_.buttonManager->regist(panel, on(&ShariMachinePanel::pressPanel), "mouseDown", 1);
        registered_ = true;
    }
    _del();
    call_panel_closed();
}

double ShariMachinePanel::remainingTime() const
{
    // 60,000 ms after the recorded time, 840,000 are left. The result goes below 0 once the wait
    // is over; without a game state the recorded time counts as 0.
    double last = s_.stm ? s_.stm->states().lastShariMcDeactiveTime() : 0;
    return DEACTIVE_TIMES - (s_.now() - last);
}

std::string ShariMachinePanel::countdownText() const
{
    double r = remainingTime();
    return MyFuncs::TimeGetTimeString(r > 0 ? r : 0, 1);
}

void ShariMachinePanel::refreshGauge()
{
    time_gauge->update(static_cast<int32_t>(remainingTime()), static_cast<uint32_t>(DEACTIVE_TIMES));
    time_gauge->display();
}

void ShariMachinePanel::_set()
{
    // NOTE: a cool-down that is already over (ended by a tap a moment ago, before the
    // dispenser's next check) does not bring the panel back.
    if (remainingTime() <= 0)
        return;
    stat_ = 1;
    visible = true;
    // Puts the panel back to its closed look, so calling _set again during the wait shuts a panel
    // that is open.
    call_panel_closed();
    refreshGauge();
    lastRefresh_ = s_.monotonicMs();
}

void ShariMachinePanel::_del()
{
    stat_ = 0;
    visible = false;
}

void ShariMachinePanel::pressOpen() { if (stat_ == 1) openFlg_ = true; }
void ShariMachinePanel::pressClose() { if (stat_ == 1) closeFlg_ = true; }
void ShariMachinePanel::pressPanel() { if (stat_ == 1) panelFlg_ = true; }
void ShariMachinePanel::pressReward() { if (stat_ == 1) rewardFlg_ = true; }
void ShariMachinePanel::pressOhitsu() { if (stat_ == 1) ohitsuFlg_ = true; }

void ShariMachinePanel::startOpening()
{
    // A panel on its way shut may be reopened; one opening or open is left alone, so its frames do
    // not restart.
    if (panelStat_ != PANEL_CLOSED && panelStat_ != PANEL_CLOSING)
        return;
    panelStat_ = PANEL_OPENING;
    panel->visible = true;
    panel->gotoAndPlay("FRAME_OPENING");
    tap_fukidashi->gotoAndPlay(2);
    reward_btn->visible = false;
    ohitsuUseWaku->visible = false;
}

void ShariMachinePanel::startClosing()
{
    if (panelStat_ != PANEL_OPENING && panelStat_ != PANEL_OPENED)
        return;
    panelStat_ = PANEL_CLOSING;
    panel->gotoAndPlay("FRAME_CLOSING");
    tap_fukidashi->stop();
    reward_btn->visible = false;
    ohitsuUseWaku->visible = false;
}

void ShariMachinePanel::call_panel_opened()
{
    panelStat_ = PANEL_OPENED;
    open_btn->visible = false;
    open_btn->stop();
    yudo_mc->visible = false;
    close_btn->visible = true;
    reward_btn->visible = true;
    int32_t tubs = s_.stm ? s_.stm->states().ohitsuNum() : 0;
    // The tub box appears only with at least one tub and a manufacturer name without "Android" in
    // it; otherwise it stays hidden, as startOpening left it.
    if (s_.manufacturer().find("Android") == std::string::npos && tubs >= 1) {
        ohitsuUseWaku->visible = true;
        ohitsuNumText->setText(std::to_string(tubs));
        ohitsuUseButton->gotoAndStop(1);
        ohitsuUseButton->mouseEnabled = true;
    }
    // Sent last, so a listener finds the panel in its opened state.
    dispatchEvent(EVENT_OPENED);
}

void ShariMachinePanel::call_panel_closed()
{
    panelStat_ = PANEL_CLOSED;
    panel->gotoAndStop(1);
    panel->visible = false;
    open_btn->visible = true;
    int32_t rank = s_.stm ? s_.stm->states().rank() : 1;
    // Without a game state the rank counts as 1, so yudo_mc shows; from rank 12 it stays hidden.
    yudo_mc->visible = rank <= 11;
    close_btn->visible = false;
    reward_btn->visible = false;
    ohitsuUseWaku->visible = false;
    time_text->setText(countdownText());
}

void ShariMachinePanel::play_loop()
{
    if (stat_ != 1)
        return;
    if (openFlg_) {
        openFlg_ = false;
        yudo_mc->visible = false;
        startOpening();
        LaneSound::playSE(LaneSound::SYSTEM_BUTTON);
    }
    if (closeFlg_) {
        closeFlg_ = false;
        startClosing();
        LaneSound::playSE(LaneSound::SYSTEM_BUTTON);
    }
    if (panelFlg_) {
        panelFlg_ = false;
        if (s_.stm) {
            States& st = s_.stm->states();
            // Both recorded times move back by the same 3,000 ms, which cuts remainingTime from,
            // say, 840,000 to 837,000 and keeps the gap between the two.
            st.lastShariMcDeactiveTime(st.lastShariMcDeactiveTime() - SHARI_MACHINE_TAP_TIME);
            st.lastShariMcStockCntTime(st.lastShariMcStockCntTime() - SHARI_MACHINE_TAP_TIME);
            st.log_shariMazeCnt(st.log_shariMazeCnt() + 1);
            s_.stm->save();
        }
        refreshGauge();
        if (remainingTime() <= 0) {
            call_panel_closed();
            _del();
            if (s_.stm) {
                // A tap with 1,000 ms left overshoots to -2,000; storing now minus 900,000 brings
                // the remaining time back to 0, so the surplus is not kept.
                s_.stm->states().lastShariMcDeactiveTime(s_.now() - DEACTIVE_TIMES);
                s_.stm->save();
            }
            // Presses raised before the end must not count against a dispenser that works.
            openFlg_ = closeFlg_ = rewardFlg_ = ohitsuFlg_ = false;
            // Called after the save and with the flags cleared, so the callback meets a hidden
            // panel and a settled state.
            if (on_cooldown_end)
                on_cooldown_end();
        }
        shari_mc->gotoAndPlay(2);
        LaneSound::playSE(SOUND_ID::EFFECT_UCHIWA);
        // A tap ends the pass: reward and tub presses wait for the next one, as do the bobbing and
        // the timed refresh.
        return;
    }
    if (rewardFlg_) {
        rewardFlg_ = false;
        dispatchEvent(EVENT_REWARD);
    }
    if (ohitsuFlg_) {
        ohitsuFlg_ = false;
        dispatchEvent(EVENT_OHITSU_USE);
    }
    if (ohitsuUseWaku->visible) {
        // The offset falls by 0.4 a pass to -3 and rises by 0.8 to 3, so the box goes up at half
        // the speed it comes down. From 0 the upper end is reached on the eighth pass, where -3.2
        // is cut to -3.
        if (bobDir_ == 0) {
            bobOffset_ -= 0.4;
            if (bobOffset_ < -3) {
                bobOffset_ = -3;
                bobDir_ = 1;
            }
        } else {
            bobOffset_ += 0.8;
            if (bobOffset_ > 3) {
                bobOffset_ = 3;
                bobDir_ = 0;
            }
        }
        ohitsuUseWaku->y = ohitsuHomeY_ + bobOffset_;
    }
    // The monotonic clock only paces the refresh; the time shown comes from the game clock.
    double t = s_.monotonicMs();
    if (t - lastRefresh_ > 1000) {
        lastRefresh_ = t;
        refreshGauge();
        time_text->setText(countdownText());
    }
}
