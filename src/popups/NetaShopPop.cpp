/*
 * Shows numbered toppings in pages and offers the next one in a footer, handing purchase, range
 * setting and the banner's offer to other popups. Buttons raise flags that play_loop() consumes;
 * turnPage() leads to _update(), which redraws the rows, while updateFooter() refreshes the offer
 * on its own timer. _init() sets mergeLvMax_, the last number of the game mode, which both redraws
 * compare against, so it has to come before opening. A completed purchase arrives as an event and
 * refreshes the scene's displays, the footer and the list.
 */
#include "popups/NetaShopPop.h"

#include "platform/MovieClip.h"
#include "platform/Clock.h"
#include "platform/TextField.h"
#include "popups/IPopupScene.h"
#include "popups/KiwamiStartPop.h"
#include "popups/NetaSettingPop.h"
#include "popups/NetaView.h"
#include "popups/PopPicture.h"
#include "popups/ShiireKakuninPop.h"
#include "popups/TairyousaiPops.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Currency.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "shell/PopUpManager.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>

namespace {
constexpr double OUT_OF_RANGE_LIGHTNESS = -0.3;
constexpr double DISABLED_LIGHTNESS = -0.5;

GamePopShape shopShape()
{
    GamePopShape s;
    s.fadeType = PopUp::FADE_TYPE_CANCEL;
    s.slide = NetaShopPop::SLIDE_Y;
    // setting_btn is not among the sliding parts; it stays hidden until call_opened() and is
    // hidden again on closing.
    s.sliding = {"shidaji", "pageNo_mc", "list0", "list1", "list2", "list3", "list4",
                 "list5", "close_btn", "next_btn", "prev_btn", "footer", "kiwami_banner"};
    return s;
}

rt::TextField& textOf(const rt::DisplayObjectContainer& box, const std::string& path)
{
    return rt::child<rt::TextField>(box, path);
}
} // namespace

NetaListItem::NetaListItem(rt::DisplayObjectContainer& row)
    : row_(row), locked_(rt::child<rt::DisplayObject>(row, "locked_mc")),
      select_(rt::child<rt::DisplayObjectContainer>(row, "select_mc"))
{
    // Both flags are needed: the first covers the row itself, the second the clips inside it.
    row_.mouseEnabled = false;
    row_.mouseChildren = false;
}

void NetaListItem::lock()
{
    stat_ = STAT_LOCK;
    locked_.visible = true;
    select_.visible = false;
    // The row may still be darkened from an out-of-range topping on the page shown before, so the
    // lightness is reset.
    row_.colorTransform = MyFuncs::getLightness(0);
}

void NetaListItem::select(std::int32_t no, bool inRange, const Pro* pro, BitmapDataMaster* pictures)
{
    stat_ = STAT_SELECT;
    locked_.visible = false;
    select_.visible = true;
    NetaView::fill(select_, no, pro, pictures);
    rt::child<rt::DisplayObject>(select_, "selected_mark").visible = inRange;
    row_.colorTransform = MyFuncs::getLightness(inRange ? 0 : OUT_OF_RANGE_LIGHTNESS);
}

NetaShopPop::NetaShopPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "NetaShopPop", shopShape()), shiireKakuninPop(addChildPop<ShiireKakuninPop>()),
      netaSettingPop(addChildPop<NetaSettingPop>()), tairyousaiCautionPop(addChildPop<TairyousaiCautionPop>()),
      items_{NetaListItem(part<rt::DisplayObjectContainer>("list0")), NetaListItem(part<rt::DisplayObjectContainer>("list1")),
             NetaListItem(part<rt::DisplayObjectContainer>("list2")), NetaListItem(part<rt::DisplayObjectContainer>("list3")),
             NetaListItem(part<rt::DisplayObjectContainer>("list4")), NetaListItem(part<rt::DisplayObjectContainer>("list5"))},
      footer_(part<rt::DisplayObjectContainer>("footer")), noticeMark_(part<rt::MovieClip>("footer.notice_mark")),
      shiireBtn_(part("footer.shiire_btn")), settingBtn_(part("setting_btn")), banner_(part("kiwami_banner"))
{
    // While the caution is active, the setting popup refuses input through its acceptsInput().
    netaSettingPop.setCover(&tairyousaiCautionPop);
    if (main)
        banner_.y += main->stdY;
    settingBtn_.visible = false;
}

NetaShopPop::~NetaShopPop() = default;

// At least 1, even without a state, so the page count and the next number have a valid base.
std::int32_t NetaShopPop::newestNetaNo() const { return stm ? std::max(1, stm->states().newestNetaNo()) : 1; }

void NetaShopPop::_init()
{
    GamePop::_init();
    shiireKakuninPop.addEventListener(ShiireKakuninPop::EVENT_PURCHASE, [this](rt::Event&) { onPurchase(); }, *this);
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("next_btn"), nextBtnFlg_);
    flagButton(part("prev_btn"), prevBtnFlg_);
    // The condition is a callback, so it sees the current footerBuyEnabled_ rather than its value
    // at registration.
    flagButton(shiireBtn_, shiireBtnFlg_, PRESS_SCALE, [this] { return footerBuyEnabled_; });
    flagButton(settingBtn_, settingBtnFlg_);
    const States* s = stm ? &stm->states() : nullptr;
    // A missing state counts as the normal mode.
    bool normal = !s || s->gameMode() == static_cast<std::int32_t>(Pro::GAMEMODE_NORMAL);
    mergeLvMax_ = normal ? Pro::MERGE_LV_MAX_NORMAL : Pro::MERGE_LV_MAX_KIWAMI;
    banner_.visible = false;
    // The banner's button is registered only when the banner is shown; otherwise its flag stays
    // false and play_loop() finds nothing to take.
    if (normal && s && s->newestSushiNo() >= Pro::MERGE_LV_MAX_NORMAL) {
        banner_.visible = true;
        flagButton(banner_, bannerBtnFlg_, BANNER_PRESS_SCALE);
    }
    _update();
}

void NetaShopPop::_remove()
{
    shiireKakuninPop.removeEventListeners(ShiireKakuninPop::EVENT_PURCHASE);
    GamePop::_remove();
}

void NetaShopPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    // The stored page is taken as it is; _update() clamps it before using it.
    pageNo_ = stm ? stm->states().lastNetaPageNo() : PAGE_NO_MIN;
    _update();
    updateFooter();
    settingBtn_.visible = false;
}

void NetaShopPop::call_opened()
{
    GamePop::call_opened();
    // Only this place shows the button, so a purchase that reaches the threshold leaves it hidden
    // until this runs again.
    settingBtn_.visible = newestNetaNo() >= Pro::NETA_CHUSEN_AREA;
}

void NetaShopPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    // The shop's members and children are touched below only if the shop survived the base class's
    // close.
    rt::WeakRef<NetaShopPop> self(this);
    GamePop::_close(slideEndX, slideEndY);
    if (!self)
        return;
    settingBtn_.visible = false;
    // Child popups leave with the shop; the setting last, since a changed range rebuilds the scene.
    for (GamePop* child : {static_cast<GamePop*>(&shiireKakuninPop), static_cast<GamePop*>(&tairyousaiCautionPop),
                           static_cast<GamePop*>(&netaSettingPop)})
        if (child->_isActive())
            child->_close();
}

void NetaShopPop::_update()
{
    const std::int32_t newest = newestNetaNo();
    // Rounds up to whole pages: 12 toppings fill 2 pages, 13 need a third. Since the count follows
    // the newest topping, locked rows appear only after it on the last page.
    pageNoMax_ = std::max(PAGE_NO_MIN, (newest + LIST_ITEM_NUM - 1) / LIST_ITEM_NUM);
    // A page saved by an older or damaged game may lie outside the list.
    pageNo_ = std::clamp(pageNo_, PAGE_NO_MIN, pageNoMax_);
    const std::int32_t rangeMin = stm ? stm->netaChusenMin() : 1;
    const std::int32_t rangeMax = stm ? stm->netaChusenMax() : 1;
    for (std::int32_t i = 0; i < LIST_ITEM_NUM; ++i) {
        NetaListItem& item = items_[static_cast<std::size_t>(i)];
        // Numbers run on across pages: page 3, row 0 is topping 13. Rows past the last number of
        // the mode are hidden and keep their old content.
        std::int32_t n = (pageNo_ - 1) * LIST_ITEM_NUM + i + 1;
        item.row().visible = n <= mergeLvMax_;
        if (n > mergeLvMax_)
            continue;
        if (n <= newest)
            item.select(n, n >= rangeMin && n <= rangeMax, pro, bitmapDataMaster);
        else
            item.lock();
    }
    part("prev_btn").visible = pageNo_ > PAGE_NO_MIN;
    part("next_btn").visible = pageNo_ < pageNoMax_;
    textOf(part<rt::DisplayObjectContainer>("pageNo_mc"), "_text")
        .setText(std::to_string(pageNo_) + "/" + std::to_string(pageNoMax_));
}

// Ends in one of four states: nothing left to buy and the footer hidden, the next topping still
// unknown, shown but too expensive, or ready to buy.
void NetaShopPop::updateFooter()
{
    // Restarted even when the footer is finished, so play_loop() still calls this once per
    // interval and not on each pass.
    footerTime_ = rt::getTimer();
    if (footerDone_)
        return;
    auto& icon = rt::child<rt::DisplayObjectContainer>(footer_, "icon");
    auto& unreleased = rt::child<rt::DisplayObject>(footer_, "unreleased_mark");
    // The disabled look is set first, so the returns below leave buying off; only the price check
    // at the end turns it on.
    icon.visible = false;
    unreleased.visible = false;
    footerBuyEnabled_ = false;
    shiireBtn_.colorTransform = MyFuncs::getLightness(DISABLED_LIGHTNESS);
    noticeMark_.gotoAndStop(1);
    noticeMark_.visible = false;

    nextNetaNo_ = newestNetaNo() + 1;
    if (nextNetaNo_ > mergeLvMax_) {
        // Nothing more to buy in this mode, for the life of this shop.
        footer_.visible = false;
        footerDone_ = true;
        return;
    }
    const double price = pro ? pro->getLvReleasePrice(nextNetaNo_) : 0;
    textOf(footer_, "sushiNo_text").setText(std::to_string(nextNetaNo_));
    textOf(footer_, "shiire_btn.price_text").setText(Currency::getMoneyStringMarume(price));
    const States* s = stm ? &stm->states() : nullptr;
    // The sushi must be ahead of the toppings: with toppings up to 12, the newest sushi has to be
    // at least 13. Until then the number and price are shown, but the name and income are not.
    if (!s || s->newestSushiNo() <= newestNetaNo()) {
        unreleased.visible = true;
        textOf(footer_, "name_text").setText(NetaView::UNKNOWN);
        textOf(footer_, "produce_text").setText(NetaView::UNKNOWN);
        return;
    }
    const bool known = pro && pro->getSushinetaPrm(nextNetaNo_);
    icon.visible = true;
    PopPicture::put(icon, known && bitmapDataMaster ? bitmapDataMaster->getSushiBd(nextNetaNo_) : nullptr);
    textOf(footer_, "name_text").setText(NetaView::nameOf(pro, nextNetaNo_));
    textOf(footer_, "produce_text")
        .setText(known ? Currency::getMoneyStringMarume(pro->getLvProduce(nextNetaNo_)) : NetaView::UNKNOWN);
    // Money exactly equal to the price is enough.
    if (price <= s->money()) {
        footerBuyEnabled_ = true;
        shiireBtn_.colorTransform = MyFuncs::getLightness(0);
        noticeMark_.visible = true;
        // Each refresh stops the mark at frame 1 above and restarts it here, so its animation
        // begins again about once a second while the topping can be bought.
        noticeMark_.gotoAndPlay(2);
    }
}

void NetaShopPop::play_loop()
{
    GamePop::play_loop();
    // Measured before the child popups step, so a change they make to footerTime_ does not affect
    // whether this pass refreshes.
    const bool second = rt::getTimer() - footerTime_ > FOOTER_INTERVAL_MS;
    stepChildPops();
    if (second)
        updateFooter();
    // While a child popup is open the shop's own buttons wait (their presses are dropped).
    const bool own = !childPopActive();
    // take() stands first in these conditions so that a press is used up even when own is false.
    // The other way round it would wait and act after the child popup closed.
    if (take(closeBtnFlg_) && own) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(nextBtnFlg_) && own)
        turnPage(1);
    if (take(prevBtnFlg_) && own)
        turnPage(-1);
    if (take(shiireBtnFlg_) && own) {
        // Set before opening, so the number is in place for whatever the confirmation shows as it
        // opens.
        shiireKakuninPop.sushiNo = newestNetaNo() + 1;
        shiireKakuninPop._open();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(settingBtnFlg_) && own) {
        netaSettingPop._open();
        // The setting popup is already open here; the caution then holds back its input until it
        // is closed.
        if (stm && stm->states().tairyouNokoriCnt() > 0)
            tairyousaiCautionPop._open();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(bannerBtnFlg_) && own) {
        // This popup goes through the scene's popup manager instead of being a child of the shop;
        // without a manager only the sound plays.
        if (PopUpManager* pm = scenePopupManager())
            pm->openPopUp<KiwamiStartPop>();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

void NetaShopPop::turnPage(std::int32_t by)
{
    std::int32_t next = pageNo_ + by;
    // A turn past either end returns before the page is saved or the sound played.
    if (next < PAGE_NO_MIN || next > pageNoMax_)
        return;
    pageNo_ = next;
    _update();
    if (stm) {
        stm->states().lastNetaPageNo(pageNo_);
        stm->save();
    }
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

void NetaShopPop::onPurchase()
{
    // The scene is told before the footer is refreshed, because nextNetaNo_ still holds the number
    // that was on offer. updateFooter() moves it to the next topping, whose price would be the
    // wrong one to show as paid. A parent that is not an IPopupScene is skipped.
    if (auto* scene = dynamic_cast<IPopupScene*>(parentObj)) {
        scene->updateNetaShopBtn();
        if (pro)
            scene->displayPay(pro->getLvReleasePrice(nextNetaNo_));
        if (stm)
            scene->updateMoneyBoard(stm->states().money());
    }
    updateFooter();
    // The list changes too: the purchase unlocks a row or, going from 12 to 13 toppings, adds a
    // page.
    _update();
}
