#include "game/fever/FeverHaikei.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "platform/symbols/SymbolLibrary.h"

FeverHaikei::FeverHaikei()
{
    ScenePieces::get().populate(*this, "FeverHaikei");
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

FeverHaikei::~FeverHaikei() { Tweens::stop({&in_, &out_}); }

void FeverHaikei::_set()
{
    visible = true;
    stat_ = STAT_ACTIVE;
    Tweens::stop(out_);
    Tweens::stop(in_);
    in_ = rt::Tween::play(*this, rt::TweenProp::Alpha, rt::Ease::regularEaseOut, 0, 1, FADE_FRAMES);
}

void FeverHaikei::_del()
{
    stat_ = STAT_DEACTIVE;
    Tweens::stop(in_);
    Tweens::stop(out_);
    out_ = rt::Tween::play(*this, rt::TweenProp::Alpha, rt::Ease::regularEaseOut, 1, 0, FADE_FRAMES);
    rt::WeakRef<FeverHaikei> self(this);
    out_->onFinish = [self] {
        if (auto* h = self.get())
            h->visible = false;
    };
}
