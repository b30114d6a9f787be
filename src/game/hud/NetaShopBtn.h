#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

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
    ~NetaShopBtn() override;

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
    double stdScaleX_ = 1;
    double stdScaleY_ = 1;
    int32_t infoStat_ = INFO_STAT_DEACTIVE;
    rt::WeakRef<rt::Tween> bounceX_, bounceY_;
};
