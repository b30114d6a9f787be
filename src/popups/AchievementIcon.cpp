/*
 * Shows one achievement slot by switching its layout children on and off. The constructor hides
 * the marks, _update sets picture, number, lock and new mark together, and _select changes the
 * highlight alone.
 */
#include "popups/AchievementIcon.h"

#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

namespace {
// Runs inside the initialiser of _in, the first member, because the child lookups need the
// populated symbol.
rt::MovieClip& populated(rt::MovieClip& self)
{
    rt::SymbolLibrary::instance().populate(self, AchievementIcon::SYMBOL);
    return self;
}
} // namespace

AchievementIcon::AchievementIcon()
    : _in(rt::child<rt::DisplayObjectContainer>(populated(*this), "_in")),
      lock_mc(rt::child<rt::DisplayObjectContainer>(*this, "lock_mc")),
      no_text(rt::child<rt::TextField>(lock_mc, "no_text")), new_mark(rt::child(*this, "new_mark")),
      select_mc(rt::child(*this, "select_mc")), picture_(_in, &rt::child(_in, "unknown_text"))
{
    mouseChildren = false;
    new_mark.visible = false;
    select_mc.visible = false;
}

void AchievementIcon::_update(std::int32_t no, std::shared_ptr<rt::BitmapData> bitmapData, bool locked,
                              bool newRelease)
{
    picture_.set(std::move(bitmapData));
    lock_mc.visible = locked;
    no_text.setText(std::to_string(no + 1));
    new_mark.visible = newRelease;
    // The picture and the lock are never visible together.
    _in.visible = !locked;
}

void AchievementIcon::_select(bool on) { select_mc.visible = on; }
