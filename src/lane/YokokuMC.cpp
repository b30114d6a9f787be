/*
 * Restarts, fills and hides a looping preview clip. `_set` restarts the loop on every call but
 * fetches a picture only for a positive number that differs from the one shown, and `_del` hides
 * the clip yet keeps picture and number, so the same number can come back without a new picture.
 */
#include "lane/YokokuMC.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Graveyard.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"

YokokuMC::YokokuMC(const char* symbol, int32_t restartFrame) : restartFrame_(restartFrame)
{
    PieceLibrary::get().populate(*this, symbol);
    _container = &rt::child<rt::Sprite>(*this, "_container");
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(1);
}

void YokokuMC::_set(int32_t n)
{
    active_ = true;
    gotoAndPlay(restartFrame_);
    visible = true;
    if (n <= 0 || n == shownNo_)
        return;
    std::unique_ptr<rt::DisplayObject> pic;
    if (pictures_)
        pic = pictures_(n);
    else if (MCFactory* f = MCFactory::getInstance())
        pic = f->getMC_SUSHI(n);
    // `shownNo_` is still the old number here, so a failed picture is tried again on the next
    // call.
    if (!pic)
        return;
    // The picture shown goes while a drag runs its frame: it is freed at the frame's end.
    while (_container->numChildren() > 0)
        rt::bury(_container->removeChildAt(0));
    _container->addChild(std::move(pic));
    shownNo_ = n;
}

void YokokuMC::_del()
{
    active_ = false;
    gotoAndStop(1);
    visible = false;
}
