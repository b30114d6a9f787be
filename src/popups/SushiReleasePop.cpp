/*
 * Fills the popup for one sushi number, starts its animations in two stages and turns taps into
 * sharing or closing. _open writes the texts and the picture, holds the foreground clips on frame
 * 1 and lets only the background run. call_opened then starts the held clips, the sound and the
 * close delay. Taps arrive as flags, which play_loop takes on its next step.
 */
#include "popups/SushiReleasePop.h"

#include "lane/pieces/MC_SUSHI.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/PopShare.h"
#include "shell/Currency.h"
#include "shell/IntConv.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/SushinetaPrm.h"

namespace {
GamePopShape sushiReleaseShape()
{
    GamePopShape s;
    s.openSec = SushiReleasePop::OPEN_SEC;
    s.fadeType = PopUp::FADE_TYPE_CLOSE;
    s.sliding.clear();
    return s;
}
} // namespace

SushiReleasePop::SushiReleasePop(Main* m, rt::DisplayObjectContainer* scene)
    : MRecPop(m, scene, "SushiReleasePop", sushiReleaseShape(), CLOSE_BTN_CNT_MAX), haikei_(part<rt::MovieClip>("haikei")),
      title_(part<rt::MovieClip>("title_mc")), text_(part<rt::MovieClip>("text_mc")),
      sushi_(part<rt::MovieClip>("sushi_mc")), shikari_(part<rt::MovieClip>("shikari")),
      share_(part<rt::MovieClip>("share_btn")), insta_(part<rt::MovieClip>("insta_btn")),
      waku_(part<rt::MovieClip>("waku")), adDummy_(part("waku.ad_dummy")), captureWaku_(part("capture_waku")),
      instaAllowed_(PopShare::imageShareAllowed())
{
    registerOperation("call_dispAd", [this] { call_dispAd(adDummy_); });
}

void SushiReleasePop::_init()
{
    MRecPop::_init();
    flagButton(closeBtn, closeBtnFlg);
    // The guards keep both share buttons from taking taps until their own intro has come to its
    // active frame; the second one also needs image sharing to be allowed.
    flagButton(share_, shareBtnFlg_, PRESS_SCALE, [this] { return reached(share_); });
    flagButton(insta_, instaBtnFlg_, PRESS_SCALE, [this] { return instaAllowed_ && reached(insta_); });
}

bool SushiReleasePop::reached(const rt::MovieClip& button) const
{
    // A label frame of 0 or less counts as not reached, so such a button takes no taps. Frames
    // after the labelled one count as reached too.
    int active = button.timeline().frameOfLabel("FRAME_ACTIVE");
    return active > 0 && button.currentFrame() >= active;
}

void SushiReleasePop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    MRecPop::_open(slideStartX, slideStartY);
    // A number without a table row shows no picture and no name, never a crash.
    const SushinetaPrm* prm = pro ? pro->getSushinetaPrm(sushiNo) : nullptr;
    // Kept in a member because shareText needs the same name later, while the popup is open.
    name_ = prm ? prm->name() : UNKNOWN_NAME;
    auto& in = part<rt::DisplayObjectContainer>("text_mc._in");
    rt::child<rt::TextField>(in, "no_text").setText(std::to_string(sushiNo));
    rt::child<rt::TextField>(in, "name_text").setText(name_);
    double produce = pro ? pro->getLvProduce(sushiNo) : 0;
    rt::child<rt::TextField>(in, "produce_text").setText(Currency::getMoneyStringMarume(produce) + " /lap");

    auto& holder = part<rt::DisplayObjectContainer>("sushi_mc._in");
    // An earlier opening may have left its picture here, so the holder is emptied even when no new
    // picture follows.
    holder.removeChildren();
    if (prm && mcFactory)
        if (auto pic = mcFactory->getMC_SUSHI(sushiNo))
            holder.addChild(std::move(pic));

    // The frame is fixed here in whole units, so capture cuts the same rectangle however often it
    // is called during this showing.
    captureX_ = toInt32(captureWaku_.x);
    captureY_ = toInt32(captureWaku_.y);
    captureW_ = toInt32(captureWaku_.width());
    captureH_ = toInt32(captureWaku_.height());

    for (rt::MovieClip* c : {&sushi_, &shikari_, &title_, &text_, &insta_, &share_, &waku_})
        c->gotoAndStop(1);
    haikei_.gotoAndPlay(2);
}

void SushiReleasePop::call_opened()
{
    MRecPop::call_opened();
    for (rt::MovieClip* c : {&sushi_, &shikari_, &title_, &text_, &share_})
        c->gotoAndPlay(2);
    // Without permission to share images this button stays on frame 1, and its guard refuses taps
    // as well.
    if (instaAllowed_)
        insta_.gotoAndPlay(2);
    waku_.gotoAndPlay(2);
    startCloseDelay();
    playSE(SOUND_ID::SYSTEM_LVUP);
}

void SushiReleasePop::play_loop()
{
    MRecPop::play_loop();
    if (take(closeBtnFlg)) {
        mrec.takeDown();
        playSE(SOUND_ID::SYSTEM_BUTTON);
        _close();
    }
    if (take(instaBtnFlg_)) {
        PopShare::shareImage(capture());
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(shareBtnFlg_)) {
        PopShare::share(shareText(), capture());
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

std::string SushiReleasePop::shareText() const
{
    return SysUtil::shareText("New Sushi! 「" + std::to_string(sushiNo) + "." + name_ + "」" +
                              PopShare::timeTravelerMark());
}

std::shared_ptr<rt::BitmapData> SushiReleasePop::capture() const
{
    return MyFuncs::movieClipToBitmapData(*this, captureX_, captureY_, captureW_, captureH_, 1);
}
