/*
 * Shows a multiplier and lets it fade. Each _set checks the type of its data, show() restarts the
 * pop-up with the new text, and freeze() then takes the snapshot; when the fade ends, the effect
 * deletes itself through _del.
 */
#include "game/effects/BairitsuEffects.h"

#include "game/ScenePieces.h"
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

void PlateBairitsuEffect::_set(const std::any& data)
{
    // Data of another type than std::string, such as a plain char pointer, gives null and shows
    // nothing.
    const std::string* text = std::any_cast<std::string>(&data);
    if (!text || text->empty())
        return;
    show(*text);
    freeze();
}

void PlateBairitsuEffect::show(const std::string& value)
{
    Effect::_set(value);
    pop_.stop();
    scaleX = scaleY = stdScale_;
    alpha = stdAlpha_;
    _text->setText("\u00D7" + value);
    pop_.start(*this, [this] { _del(); });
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
    // A multiplier of 2 shows frame 1 and 3 shows frame 2. The frame is chosen before freeze(),
    // since the snapshot must include it.
    pic_mc->gotoAndStop(*lv - 1);
    freeze();
}
