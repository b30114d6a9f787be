/*
 * Offers two kinds of pull and keeps the clock of the free run. play_loop() refreshes the
 * countdown, then handles the click flags: the plate button only reports itself, while the
 * free-run button either grants the run or opens the child popup. The child's two events lead back
 * here, one to grantRen(), the other through a video to onPremiumGranted(). Both grants close the
 * menu, save the new counts and send the same event.
 */
#include "popups/GachaPop.h"

#include "platform/TextField.h"
#include "popups/PopButtons.h"
#include "popups/RewardedVideo.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

namespace {
// Frames to seconds at 24 a second, then to minutes, in whole numbers: 4320 frames are 180
// seconds, shown as 3 minutes. A remainder is dropped.
constexpr std::int32_t SHARI_TIME_MINUTES = Pro::SHARIHOUDAI_FRAMES / 24 / 60;
constexpr std::int32_t RARE_PLATE_MINUTES = Pro::PLATE_RARE_SECONDS / 60;
} // namespace

GachaPop::GachaPop(Main* m, rt::DisplayObjectContainer* gameScene)
    : GamePop(m, gameScene, "GachaPop"), kanyuu_(addChildPop<GachaRewardKanyuuPop>()),
      offer_(addOffer(AD_EVENT_NAME)), plateBtn_(part("_in.gachaPlate_btn")), renBtn_(part("_in.gachaRen_btn")),
      renSetsumei_(part("_in.ren_setsumei_mc")), renTime_(part("_in.ren_time_mc")),
      renTimeText_(part<rt::TextField>("_in.ren_time_mc.time_text")),
      renGaugeBar_(part("_in.ren_time_mc.time_gauge._in"))
{
}

void GachaPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(renBtn_, renBtnFlg_);
    flagButton(plateBtn_, plateBtnFlg_);
    // Declining the video is not a refusal of everything: this event grants the free run. The
    // child's close button sends no event and so grants nothing.
    kanyuu_.addEventListener(GachaRewardKanyuuPop::EVENT_CANCEL, [this](rt::Event&) { grantRen(now()); }, *this);
    kanyuu_.addEventListener(GachaRewardKanyuuPop::EVENT_OK, [this](rt::Event&) { onPremiumOk(); }, *this);
    part<rt::TextField>("_in.plates_mc.tanni_text").setText(std::to_string(Pro::GACHA_POINT_TANNI));
    part<rt::TextField>("_in.ren_setsumei_mc.minutes_text").setText(std::to_string(Pro::GACHA_REN_BETWEEN_MINUTES));
    part<rt::TextField>("_in.ren_setsumei_mc.time_text").setText(std::to_string(Pro::GACHA_REN_NUM));
    part<rt::TextField>("_in.detail_mc.shari_time_text").setText(std::to_string(SHARI_TIME_MINUTES) + " minutes,");
    part<rt::TextField>("_in.detail_mc.rarePlate_time_text")
        .setText("(" + std::to_string(RARE_PLATE_MINUTES) + " minutes)");
}

double GachaPop::now() const { return main ? main->getGameTime() : Main::gameTime(); }

void GachaPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    std::int32_t points = stm ? stm->states().gachaPoint() : 0;
    part<rt::TextField>("_in.plates_mc.num_text").setText(std::to_string(points));
    PopButtons::enableByAlpha(plateBtn_, points >= Pro::GACHA_POINT_TANNI);
}

// Starts from the waiting look and returns early once the wait is over. Otherwise the bar shrinks
// with the time left: with two fifths remaining it is 0.4 x 105 = 42 wide.
void GachaPop::updateRen(double t)
{
    renTime_.visible = false;
    renSetsumei_.visible = false;
    PopButtons::enableByAlpha(renBtn_, false);
    double elapsed = t - (stm ? stm->states().lastGachaRenTime() : 0);
    if (elapsed >= Pro::GACHA_REN_BETWEEN_TIMES) {
        renSetsumei_.visible = true;
        PopButtons::enableByAlpha(renBtn_, true);
        return;
    }
    double remaining = Pro::GACHA_REN_BETWEEN_TIMES - elapsed;
    renTime_.visible = true;
    renTimeText_.setText(MyFuncs::TimeGetTimeString(remaining, 1));
    renGaugeBar_.setWidth(remaining / Pro::GACHA_REN_BETWEEN_TIMES * TIME_GAUGE_WIDTH);
}

void GachaPop::play_loop()
{
    GamePop::play_loop();
    double t = now();
    stepChildPops();
    // _open() does not refresh the countdown, so these ticks, which go on while the popup is
    // closed, keep it right for the next opening.
    if (perSecond_.due())
        updateRen(t);
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(renBtnFlg_)) {
        const States* s = stm ? &stm->states() : nullptr;
        // Both conditions must hold for the offer. With one normal pull made the run is granted
        // directly; with two, and the premium interval over, the child popup opens. Without saved
        // states the run is granted too.
        if (s && s->gachaNormalCnt() > 1 && t - s->lastGachaPremiumRewardTime() >= Pro::GACHA_PREMIUM_INTERVAL_TIMES)
            kanyuu_._open();
        else
            grantRen(t);
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(plateBtnFlg_))
        closeWith(EVENT_PLATE_BTN);
}

// Adds to the pulls still left, so 1 left and a run of 3 make 4, and restarts the wait from t. The
// states are saved before the event goes out, so a listener already reads the new count.
void GachaPop::grantRen(double t)
{
    _close();
    if (stm) {
        States& s = stm->states();
        s.gachaRenNokori(s.gachaRenNokori() + Pro::GACHA_REN_NUM);
        s.lastGachaRenTime(t);
        stm->save();
    }
    dispatch(EVENT_REN_BTN);
}

// The child has closed itself before sending its event, while this menu stays open, as
// playRewarded() needs it to be for the reward to be wanted.
void GachaPop::onPremiumOk()
{
    playSE(SOUND_ID::SYSTEM_BUTTON);
    playRewarded(offer_, [this] { onPremiumGranted(); });
}

void GachaPop::onPremiumGranted()
{
    // The clock is read again because the video took time since the click.
    double t = now();
    _close();
    if (stm) {
        States& s = stm->states();
        s.lastGachaPremiumRewardTime(t);
        s.gachaPremiumNokori(s.gachaPremiumNokori() + Pro::GACHA_REN_NUM);
        // The premium pulls use up the free run as well: both times are set, so the free-run wait
        // starts over along with the interval between offers.
        s.lastGachaRenTime(t);
        stm->save();
    }
    dispatch(EVENT_REN_BTN);
}

GachaRewardKanyuuPop::GachaRewardKanyuuPop(Main* m, rt::DisplayObjectContainer* owner)
    : GamePop(m, owner, "GachaRewardKanyuuPop", [] {
          GamePopShape s;
          // Only this part moves into the sliding container; the close button keeps its place.
          s.sliding = {"_in"};
          return s;
      }())
{
}

void GachaRewardKanyuuPop::_init()
{
    GamePop::_init();
    // pressButton() does not enter the flag in the list that clearFlags() resets, which is why
    // _open() lowers it by hand.
    pressButton(part("close_btn"), [this] { closeBtnFlg_ = true; });
    flagButton(part("_in.ok_btn"), okBtnFlg_);
    flagButton(part("_in.normal_btn"), normalBtnFlg_);
}

void GachaRewardKanyuuPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    closeBtnFlg_ = false;
}

void GachaRewardKanyuuPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(okBtnFlg_))
        closeWith(EVENT_OK);
    if (take(normalBtnFlg_))
        closeWith(EVENT_CANCEL);
}
