#pragma once
#include "platform/MovieClip.h"

#include <memory>

// The display clip of an own-advert screen. The screen owns it while it is outside the display
// tree; the container it is added to owns it while it is there. Dropping the holder takes the clip
// out of the tree (it is freed at the end of the frame), so a dropped screen leaves nothing behind.
class JishaClip {
public:
    explicit JishaClip(std::unique_ptr<rt::MovieClip> clip);
    ~JishaClip();
    JishaClip(const JishaClip&) = delete;
    JishaClip& operator=(const JishaClip&) = delete;

    // Null only once a container that held it has freed it (the application's end).
    rt::MovieClip* get() const { return clip_.get(); }
    rt::MovieClip* operator->() const { return get(); }
    bool inTree() const;
    // Adds the clip to the container if it is not there, and moves it to the front of it.
    void addToFront(rt::DisplayObjectContainer& parent);
    void removeFromParent();

private:
    std::unique_ptr<rt::MovieClip> owned_;
    rt::WeakRef<rt::MovieClip> clip_;
};
