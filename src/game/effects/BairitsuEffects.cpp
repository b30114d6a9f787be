#include "game/effects/BairitsuEffects.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <cmath>

PlateBairitsuEffect::PlateBairitsuEffect() : PlateBairitsuEffect("PlateBairitsuEffect") {}

PlateBairitsuEffect::PlateBairitsuEffect(const char* symbol)
{
    clip_ = &addChild(ScenePieces::get().create(symbol));
    clip_->mouseEnabled = false;
    clip_->mouseChildren = false;
    _text = &rt::child<rt::TextField>(*clip_, "_text");
    stdScale_ = static_cast<int32_t>(scaleX);
    stdAlpha_ = static_cast<int32_t>(alpha);
}

PlateBairitsuEffect::~PlateBairitsuEffect() { stopTweens(); }

void PlateBairitsuEffect::stopTweens() { Tweens::stop({&scaleX_, &scaleY_, &alpha_}); }

void PlateBairitsuEffect::_set(const std::any& data)
{
    const std::string* text = std::any_cast<std::string>(&data);
    if (!text || text->empty())
        return;
    show(*text);
}

void PlateBairitsuEffect::show(const std::string& value)
{
    Effect::_set(value);
    stopTweens();
    scaleX = scaleY = stdScale_;
    alpha = stdAlpha_;
    _text->setText("\u00D7" + value);
    auto bounce = rt::Ease::bounceEaseOut;
    scaleX_ = rt::Tween::play(*this, rt::TweenProp::ScaleX, bounce, SCALE_FROM, 1, SCALE_FRAMES);
    scaleY_ = rt::Tween::play(*this, rt::TweenProp::ScaleY, bounce, SCALE_FROM, 1, SCALE_FRAMES);
    rt::WeakRef<PlateBairitsuEffect> self(this);
    scaleX_->onFinish = [self] {
        auto* e = self.get();
        if (!e)
            return;
        e->alpha_ = rt::Tween::play(*e, rt::TweenProp::Alpha, rt::Ease::regularEaseOut, 1, 0, FADE_FRAMES);
        e->alpha_->onFinish = [self] {
            if (auto* done = self.get())
                done->_del();
        };
    };
}

FeverBairitsuEffect::FeverBairitsuEffect() : PlateBairitsuEffect("FeverBairitsuEffect")
{
    pic_mc = &rt::child<rt::MovieClip>(*clip_, "pic_mc");
    pic_mc->gotoAndStop(1);
}

void FeverBairitsuEffect::_set(const std::any& data)
{
    const int32_t* lv = std::any_cast<int32_t>(&data);
    if (!lv || *lv == 0)
        return;
    show(std::to_string(*lv));
    pic_mc->gotoAndStop(*lv - 1);
}
