#pragma once
#include "popups/GamePop.h"

#include <array>
#include <cstdint>

class BitmapDataMaster;
class NetaSettingPop;
class Pro;
class ShiireKakuninPop;
class TairyousaiCautionPop;
namespace rt {
class DisplayObjectContainer;
class MovieClip;
}

// One row of the topping shop: the lock picture of a topping not bought yet, or the bought
// topping with its pictures, number, name and income, darkened outside the draw range. It takes no taps.
class NetaListItem {
public:
    static constexpr std::int32_t STAT_LOCK = 0;
    static constexpr std::int32_t STAT_SELECT = 1;

    explicit NetaListItem(rt::DisplayObjectContainer& row);

    void lock();
    void select(std::int32_t no, bool inRange, const Pro* pro, BitmapDataMaster* pictures);
    std::int32_t stat() const { return stat_; }
    rt::DisplayObjectContainer& row() const { return row_; }

private:
    rt::DisplayObjectContainer& row_;
    rt::DisplayObject& locked_;
    rt::DisplayObjectContainer& select_;
    std::int32_t stat_ = STAT_LOCK;
};

// The topping shop: every topping of the game mode in pages of six rows, the next topping offered
// in the footer (bought through ShiireKakuninPop once its sushi has been made and the money covers
// its price; the footer refreshes once a second), the way to the draw-range setting (from ten
// toppings, with the festival caution above it while a festival runs) and, in the normal mode
// after sushi 96, the banner to the final mode. It keeps its page in the game state. It does not
// act on its own buttons while one of its child popups is open, and it closes those with itself.
class NetaShopPop : public GamePop {
public:
    static constexpr std::int32_t LIST_ITEM_NUM = 6;
    static constexpr std::int32_t PAGE_NO_MIN = 1;
    static constexpr double SLIDE_Y = 700;
    static constexpr double BANNER_PRESS_SCALE = 0.95;
    static constexpr double FOOTER_INTERVAL_MS = 1000;

    NetaShopPop(Main* main, rt::DisplayObjectContainer* scene);
    ~NetaShopPop() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;
    // The list update.
    void _update();

    std::int32_t pageNo() const { return pageNo_; }
    std::int32_t pageNoMax() const { return pageNoMax_; }
    std::int32_t mergeLvMax() const { return mergeLvMax_; }
    std::int32_t nextNetaNo() const { return nextNetaNo_; }
    bool footerBuyEnabled() const { return footerBuyEnabled_; }
    const NetaListItem& listItem(std::int32_t i) const { return items_[static_cast<std::size_t>(i)]; }

    ShiireKakuninPop& shiireKakuninPop;
    NetaSettingPop& netaSettingPop;
    TairyousaiCautionPop& tairyousaiCautionPop;

protected:
    void call_opened() override;

private:
    void updateFooter();
    void turnPage(std::int32_t by);
    void onPurchase();
    std::int32_t newestNetaNo() const;

    std::array<NetaListItem, LIST_ITEM_NUM> items_;
    rt::DisplayObjectContainer& footer_;
    rt::MovieClip& noticeMark_;
    rt::DisplayObject& shiireBtn_;
    rt::DisplayObject& settingBtn_;
    rt::DisplayObject& banner_;
    std::int32_t pageNo_ = PAGE_NO_MIN;
    std::int32_t pageNoMax_ = PAGE_NO_MIN;
    std::int32_t mergeLvMax_ = 96;
    std::int32_t nextNetaNo_ = 2;
    double footerTime_ = 0;
    bool footerDone_ = false;
    bool footerBuyEnabled_ = false;
    bool closeBtnFlg_ = false;
    bool nextBtnFlg_ = false;
    bool prevBtnFlg_ = false;
    bool shiireBtnFlg_ = false;
    bool settingBtnFlg_ = false;
    bool bannerBtnFlg_ = false;
};
