/*
 * Fades a backdrop in and out and, while it is fully in, replaces it and the object under it with
 * one flattened picture. _set calls cover(true) when its fade ends; _del calls cover(false) before
 * its own fade, so both live pictures are back before the backdrop turns transparent.
 */
#include "game/fever/FeverHaikei.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <cmath>

FeverHaikei::FeverHaikei()
{
    ScenePieces::get().populate(*this, "FeverHaikei");
    picture = &rt::child(*this, "picture");
    opaque_ = &addChild(std::make_unique<rt::Bitmap>());
    opaque_->visible = false;
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

FeverHaikei::~FeverHaikei() { Tweens::stop({&in_, &out_}); }

void FeverHaikei::_set()
{
    cover(false);
    visible = true;
    stat_ = STAT_ACTIVE;
    // The fade-out is stopped as well, because it drives the same alpha and would hide the
    // backdrop at its end.
    Tweens::stop(out_);
    Tweens::stop(in_);
    in_ = rt::Tween::play(*this, rt::TweenProp::Alpha, rt::Ease::regularEaseOut, 0, 1, FADE_FRAMES);
    rt::WeakRef<FeverHaikei> self(this);
    in_->onFinish = [self] {
        if (auto* h = self.get())
            h->cover(true);
    };
}

void FeverHaikei::_del()
{
    cover(false);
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

void FeverHaikei::cover(bool on)
{
    rt::DisplayObject* under = under_.get();
    // A repeated call changes nothing, and covering needs an object below. Uncovering still runs
    // when that object has gone, so the backdrop's own picture comes back.
    if (on == covering_ || (on && !under))
        return;
    if (on) {
        // The background and this picture over it, drawn once into one opaque picture.
        rt::Rectangle area = picture->getBounds(this);
        auto both = std::make_shared<rt::BitmapData>(static_cast<int>(std::ceil(area.width)),
                                                     static_cast<int>(std::ceil(area.height)), false, 0xFF000000);
        rt::Matrix toArea = rt::Matrix::translation(-area.x, -area.y);
        // Takes the lower object's space to the common parent and from there into this one, which
        // holds only while the two are siblings. With this at x 10 and the other at x 4, the other
        // is drawn at -6.
        rt::Matrix underInThis = localMatrix().inverted().after(under->localMatrix());
        both->draw(*under, toArea.after(underInThis));
        both->draw(*picture, toArea.after(picture->localMatrix()));
        opaque_->bitmapData = both;
        opaque_->x = area.x;
        opaque_->y = area.y;
        opaque_->visible = true;
        picture->visible = false;
        under->visible = false;
    } else {
        opaque_->visible = false;
        // Lets go of the flattened picture while it is not shown; the next cover draws a new one.
        opaque_->bitmapData.reset();
        picture->visible = true;
        if (under)
            under->visible = true;
    }
    covering_ = on;
}
