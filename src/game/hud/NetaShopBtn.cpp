/*
 * Fills the topping-shop button from the saved state. The method update chooses between the
 * festival display, a single number and a range, and sets the matching picture; updateInfo
 * separately decides on the notice mark. The constructor calls neither, so the owner has to call
 * both before the button reflects the state.
 */
#include "game/hud/NetaShopBtn.h"

#include "game/ScenePieces.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

namespace {

rt::TextField& textOf(rt::MovieClip& clip) { return rt::child<rt::TextField>(clip, "_text"); }

} // namespace

NetaShopBtn::NetaShopBtn(StatesManager* stm, BitmapDataMaster* pictures) : stm_(stm), pictures_(pictures)
{
    // A service passed in wins, and only a missing one comes from the application. Either can
    // still be null afterwards, which the updates allow for.
    if (Main* m = Main::getInstance()) {
        if (!stm_)
            stm_ = m->stm;
        if (!pictures_)
            pictures_ = m->bitmapDataMaster;
    }
    ScenePieces::get().populate(*this, "NetaShopBtn");
    tapArea_mc = &rt::child(*this, "tapArea_mc");
    shiire_mc = &rt::child<rt::Sprite>(*this, "shiire_mc");
    number_area = &rt::child<rt::MovieClip>(*this, "number_area");
    number_min = &textOf(rt::child<rt::MovieClip>(*number_area, "number_min"));
    number_max = &textOf(rt::child<rt::MovieClip>(*number_area, "number_max"));
    number_mc = &rt::child<rt::MovieClip>(*this, "number_mc");
    number_mc_tairyo = &rt::child<rt::MovieClip>(*this, "number_mc_tairyo");
    netaNum_mc = &rt::child<rt::MovieClip>(*this, "netaNum_mc");
    netaNum_text = &rt::child<rt::TextField>(*netaNum_mc, "netaNum_text");
    tairyou_mark = &rt::child<rt::MovieClip>(*this, "tairyou_mark");
    info_mc = &rt::child<rt::MovieClip>(*this, "info_mc");
    mouseChildren = false;
    // The area serves for hit testing only, so it is not drawn.
    tapArea_mc->visible = false;
    hitArea = tapArea_mc;
    picture_ = &shiire_mc->addChild(std::make_unique<rt::Bitmap>());
}

void NetaShopBtn::update()
{
    // Everything is hidden first, so each branch below has to show only its own display, and
    // without a state no number remains.
    number_mc->visible = false;
    number_area->visible = false;
    number_mc_tairyo->visible = false;
    netaNum_mc->visible = false;
    if (!stm_)
        return;
    const States& st = stm_->states();
    int32_t shown;
    // While festival servings are left, the festival topping takes the place of the draw range and
    // also decides the picture.
    if (st.tairyouNokoriCnt() > 0) {
        shown = st.tairyouNetaNo();
        textOf(*number_mc_tairyo).setText(std::to_string(shown));
        number_mc_tairyo->visible = true;
        // Frame 1 is the resting frame. A mark already past it keeps playing instead of starting
        // over at every update.
        if (tairyou_mark->currentFrame() == 1)
            tairyou_mark->gotoAndPlay(2);
        netaNum_text->setText(std::to_string(st.tairyouNokoriCnt()));
        netaNum_mc->visible = true;
    } else {
        tairyou_mark->gotoAndStop(1);
        shown = stm_->netaChusenMax();
        // A maximum of 1 appears as a single number, while a minimum of 3 and a maximum of 7 fill
        // the two range fields.
        if (shown <= 1) {
            textOf(*number_mc).setText(std::to_string(shown));
            number_mc->visible = true;
        } else {
            number_min->setText(std::to_string(stm_->netaChusenMin()));
            number_max->setText(std::to_string(shown));
            number_area->visible = true;
        }
    }
    // The picture is that of the festival topping or of the range's upper end. A null result
    // empties the bitmap, so no earlier picture stays.
    auto bd = pictures_ ? pictures_->getShiireBd(shown) : nullptr;
    picture_->bitmapData = bd;
    picture_->smoothing = true;
    if (bd) {
        // Centres the picture on the holder's origin: 120 by 80 gives x -60 and y -40, and
        // dividing by 2.0 keeps the half pixel of odd sizes.
        picture_->x = -bd->width() / 2.0;
        picture_->y = -bd->height() / 2.0;
    }
}

void NetaShopBtn::updateInfo()
{
    // Two cases turn the mark on: the next topping can be bought, or the game is in normal mode
    // and the newest sushi has reached MERGE_LV_MAX_NORMAL, whatever the money. Without a state it
    // goes off.
    bool on = false;
    if (stm_) {
        const States& st = stm_->states();
        int32_t next = st.newestNetaNo() + 1;
        // With newest topping 4, topping 5 must be below MERGE_LV_MAX, the newest sushi must be at
        // least 5, and the money must cover the price; an exact match is enough.
        if (next < Pro::MERGE_LV_MAX && next <= st.newestSushiNo() &&
            stm_->pro.getLvReleasePrice(next) <= st.money())
            on = true;
        else if (st.gameMode() == static_cast<int32_t>(Pro::GAMEMODE_NORMAL) &&
                 st.newestSushiNo() >= Pro::MERGE_LV_MAX_NORMAL)
            on = true;
    }
    if (!on) {
        infoStat_ = INFO_STAT_DEACTIVE;
        info_mc->gotoAndStop(1);
        info_mc->visible = false;
        return;
    }
    // Only the change from inactive starts the blink, so repeated calls do not restart it.
    if (infoStat_ == INFO_STAT_DEACTIVE)
        info_mc->gotoAndPlay(2);
    info_mc->visible = true;
    infoStat_ = INFO_STAT_ACTIVE;
}

void NetaShopBtn::bounce() { bounce_.start(*this); }
