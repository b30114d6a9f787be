#pragma once
#include "platform/Object.h"

namespace rt {
class DisplayObject;
}
class PopUp;

// The page MRec of one popup. The popup's own clip places it on a placeholder of the popup
// (`dispAd`); it shows only while the popup is opened and frontmost and only after that call in
// the current showing, is taken down when another popup comes in front, and comes back on the
// same placeholder (never at a place another popup left) when the popup is the front again.
class PageMRec {
public:
    explicit PageMRec(PopUp& owner) : owner_(owner) {}

    // The popup starts a new showing: nothing is placed yet.
    void onOpen();
    // The clip's call with the placeholder.
    void dispAd(rt::DisplayObject& placeholder);
    // The popup became fully open / the front again / lost the front.
    void onOpened() { showIfDue(); }
    void toFront() { showIfDue(); }
    void toBack();
    // Taken down by the popup as it closes (its close button).
    void takeDown();
    // A popup that ends its closing with the MRec still up takes it down.
    void onClosed();

    bool shown() const { return shown_; }
    bool placed() const { return placed_; }

private:
    bool opened() const;
    bool frontmost() const;
    void showIfDue();

    PopUp& owner_;
    rt::WeakRef<rt::DisplayObject> placeholder_;
    bool placed_ = false;
    bool shown_ = false;
};
