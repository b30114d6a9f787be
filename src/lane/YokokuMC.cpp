#include "lane/YokokuMC.h"

YokokuMC::YokokuMC(PictureFactory pictures, int32_t restartFrame)
    : pictures_(std::move(pictures)), restartFrame_(restartFrame)
{
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

void YokokuMC::_set(int32_t n)
{
    active_ = true;
    visible = true;
    frame_ = restartFrame_;
    if (n > 0 && n != shownNo_ && pictures_) {
        if (picture_)
            removeChild(*picture_);
        picture_ = nullptr;
        if (auto pic = pictures_(n))
            picture_ = &addChild(std::move(pic));
        shownNo_ = n;
    }
}

void YokokuMC::_del()
{
    active_ = false;
    visible = false;
    frame_ = 1;
}

void YokokuMC::play_loop()
{
    if (!active_)
        return;
    frame_ = frame_ >= LOOP_LAST ? LOOP_FIRST : frame_ + 1;
}
