#pragma once
#include "platform/EventDispatcher.h"
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
}
class PopUp;

// The press the finger is in on the stage: its number, whether it is still down, and whom it
// belongs to. A press that lands in a popup belongs to that popup (the outermost one), a press on
// a button to that button; a press that neither took is free for the scene it landed in.
class StagePress {
public:
    using IsButton = std::function<bool(const rt::DisplayObject&)>;

    explicit StagePress(IsButton isButton);
    ~StagePress();

    // Follows the presses of this stage from now on (again only when it is another stage).
    void listen(rt::Stage& stage);
    bool listening(const rt::Stage& stage) const;

    std::uint64_t no() const { return no_; }
    // Between the press and its release.
    bool open() const { return open_; }
    // Whether a press or a roll-over on `obj` is part of the present press: always, unless that
    // press belongs to a popup `obj` is not in (a popup that has died holds nothing any more).
    bool reaches(const rt::DisplayObject& obj) const;
    // The finger is in a free press that landed inside `area`: still down, or a press numbered
    // after `seenNo` (a tap that began and ended between two looks).
    bool isFree(const rt::DisplayObject& area, std::uint64_t seenNo) const;

    static PopUp* outermostPopUp(const rt::DisplayObject* o);
    static bool isInside(const rt::DisplayObject& o, const rt::DisplayObject& container);

private:
    void onDown(const rt::DisplayObject* target);
    void stopListening();

    IsButton isButton_;
    std::uint64_t no_ = 0;
    bool open_ = false;
    rt::WeakRef<rt::DisplayObject> target_;
    bool inPopup_ = false;
    rt::WeakRef<rt::DisplayObject> popup_;
    bool onButton_ = false;
    rt::WeakRef<rt::Stage> stage_;
    std::vector<rt::ListenerId> listenerIds_;
    rt::LifeGuard guard_;
};
