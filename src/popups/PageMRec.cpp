/*
 * Tracks where an ad belongs and whether it is up, and shows or closes it as its popup opens,
 * changes depth and closes.
 */
#include "popups/PageMRec.h"

#include "platform/DisplayObject.h"
#include "popups/PopupAds.h"
#include "shell/PopUp.h"
#include "shell/PopUpManager.h"

bool PageMRec::opened() const { return owner_.stat == PopUp::STAT_OPENED; }

bool PageMRec::frontmost() const
{
    // Without a popup manager the popup counts as frontmost.
    PopUpManager* m = owner_.popupManager();
    return !m || m->saizenmenPop() == &owner_;
}

void PageMRec::onOpen()
{
    if (shown_)
        takeDown();
    placed_ = false;
    placeholder_.reset();
}

void PageMRec::dispAd(rt::DisplayObject& placeholder)
{
    // A clip that runs on after its popup began closing places nothing.
    if (!owner_._isActive())
        return;
    placeholder_ = rt::WeakRef<rt::DisplayObject>(&placeholder);
    placed_ = true;
    showIfDue();
}

void PageMRec::showIfDue()
{
    rt::DisplayObject* p = placeholder_.get();
    // Placement, opening and coming to the front may happen in any order; whichever completes the
    // conditions shows the ad.
    if (!placed_ || !p || !opened() || !frontmost())
        return;
    PopupAds::get().showRectan(*p);
    shown_ = true;
}

void PageMRec::toBack()
{
    if (!shown_)
        return;
    // placed_ and the placeholder are kept, so toFront() can show the ad again.
    shown_ = false;
    PopupAds::get().closeRectan();
}

void PageMRec::takeDown()
{
    shown_ = false;
    PopupAds::get().closeRectan();
}

void PageMRec::onClosed()
{
    if (shown_)
        takeDown();
    placed_ = false;
}
