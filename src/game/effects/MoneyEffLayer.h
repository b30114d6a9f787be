#pragma once
#include "game/SceneRef.h"
#include "platform/Geom.h"
#include "platform/MovieClip.h"
#include "shell/EffectManager.h"

#include <cstdint>

// The pooled money pop-ups of the main screen: incomes (two spots share one pool), payments,
// plate multipliers and fever multipliers. A request when its pool is busy is dropped.
class MoneyEffLayer : public rt::MovieClip {
public:
    static constexpr int32_t BAIRITSU_EFF_NUM = 5;
    static constexpr int32_t FEVER_BAIRITSU_EFF_NUM = 5;
    static constexpr int32_t INCOME_EFF_NUM = 5;
    static constexpr int32_t INCOME_EFF2_NUM = 2;
    static constexpr int32_t PAY_EFF_NUM = 5;

    MoneyEffLayer();

    template <class Scene>
    void _init(Scene& gameScene)
    {
        (void)gameScene;
        buildPools();
    }
    void displayIncome(double money);
    void displayIncome2(double money);
    void displayPay(double money);
    void displayBairitsu(int32_t bairitsu);
    void displayFeverBairitsu(int32_t lv);
    void play_loop();

    EffectManager& effects() { return effects_; }
    rt::Point incomeSpot() const { return income_; }

private:
    void buildPools();

    EffectManager effects_;
    rt::Point income_, income2_, pay_, bairitsu_, feverBairitsu_;
};
