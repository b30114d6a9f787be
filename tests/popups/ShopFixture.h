#pragma once
#include "PopupFixture.h"

#include "game/GamePopups.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/NetaSettingPop.h"
#include "popups/NetaShopPop.h"
#include "popups/ShiireKakuninPop.h"
#include "popups/TairyousaiPops.h"
#include "shell/AnalyticsService.h"

#include <string>
#include <vector>

namespace poptest {

// What the game reports to analytics, in order.
struct RecordingAnalytics final : AnalyticsService {
    std::vector<std::string> events, unique;
    void sendEvent(const std::string& name) override { events.push_back(name); }
    void sendEventUnique(const std::string& name) override { unique.push_back(name); }
};

// The topping shop with its child popups in a scene of its own (the final-mode offer beside it),
// a player who has bought `newest` toppings and made sushi `sushi`.
class ShopFixture : public PopupFixture {
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        main->analytics = &analytics;
    }
    void TearDown() override
    {
        main->analytics = nullptr;
        PopupFixture::TearDown();
    }

    // A new scene (the shop decides its mode and banner when the scene starts) for this player.
    void player(int32_t newest, int32_t sushi, double money = 0, uint32_t mode = Pro::GAMEMODE_NORMAL)
    {
        st().newestNetaNo(newest);
        st().newestSushiNo(sushi);
        st().money(money);
        st().gameMode(static_cast<int32_t>(mode));
        manager->updateChusenRange(newest);
        enter([this](PopTestScene& s) {
            shop = s.popupManager->regist<NetaShopPop>(0);
            kiwami = s.popupManager->regist<KiwamiStartPop>(0);
            festival = s.popupManager->regist<TairyousaiRewardPop>(0);
        });
    }
    void openShop()
    {
        popups().openPopUp<NetaShopPop>();
        frame(12);
        if (shop->stat != PopUp::STAT_OPENED)
            nltest::endTest("the shop is not open after 12 steps");
    }
    void press(GamePop& p, const std::string& path)
    {
        rt::DisplayObject* o = p.findPart(path);
        ASSERT_NE(o, nullptr) << path;
        tapAndStep(*o);
    }
    // Buys the footer's topping through the confirmation and lets it close.
    void buyNext()
    {
        press(*shop, "footer.shiire_btn");
        frame(12);
        if (shop->shiireKakuninPop.stat != PopUp::STAT_OPENED)
            nltest::endTest("the purchase confirmation is not open after 12 steps");
        press(shop->shiireKakuninPop, "_in.money_mc");
        frame(8);
    }
    std::string text(GamePop& p, const std::string& path) { return p.part<rt::TextField>(path).text(); }
    std::string pageText() { return text(*shop, "pageNo_mc._text"); }
    bool shown(GamePop& p, const std::string& path) { return p.findPart(path)->visible; }
    int childCount(GamePop& p, const std::string& path) { return p.part<rt::DisplayObjectContainer>(path).numChildren(); }

    NetaShopPop* shop = nullptr;
    KiwamiStartPop* kiwami = nullptr;
    TairyousaiRewardPop* festival = nullptr;
    RecordingAnalytics analytics;
};

} // namespace poptest
