#pragma once
#include "game/Tweens.h"
#include "platform/MovieClip.h"

#include <cstdint>

namespace rt {
class Bitmap;
class TextField;
}
class StatesManager;
class BitmapDataMaster;

// The topping-shop button: the draw range (or the festival topping and its servings left), the
// topping's picture, and a notice mark while a topping can be bought.
class NetaShopBtn : public rt::MovieClip {
public:
    static constexpr int32_t INFO_STAT_DEACTIVE = 0;
    static constexpr int32_t INFO_STAT_ACTIVE = 1;
    static constexpr double BOUNCE_SCALE = 1.15;
    static constexpr double BOUNCE_FRAMES = 7.2;

    // Without services, the application's are used.
    explicit NetaShopBtn(StatesManager* stm = nullptr, BitmapDataMaster* pictures = nullptr);

    void update();
    void updateInfo();
    void bounce();
    int32_t infoStat() const { return infoStat_; }

    rt::DisplayObject* tapArea_mc = nullptr;
    rt::Sprite* shiire_mc = nullptr;
    rt::MovieClip* number_area = nullptr;
    rt::TextField* number_min = nullptr;
    rt::TextField* number_max = nullptr;
    rt::MovieClip* number_mc = nullptr;
    rt::MovieClip* number_mc_tairyo = nullptr;
    rt::MovieClip* netaNum_mc = nullptr;
    rt::TextField* netaNum_text = nullptr;
    rt::MovieClip* tairyou_mark = nullptr;
    rt::MovieClip* info_mc = nullptr;

private:
    StatesManager* stm_;
    BitmapDataMaster* pictures_;
    rt::Bitmap* picture_ = nullptr;
    int32_t infoStat_ = INFO_STAT_DEACTIVE;
    // NOTE: the layout scales the button after it is built, so its standard scale is the one it
    // has at its first bounce.
    BounceTweens bounce_{BOUNCE_SCALE, BOUNCE_FRAMES, rt::Ease::bounceEaseIn};
};
