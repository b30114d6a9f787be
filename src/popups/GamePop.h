#pragma once
#include "platform/symbols/ChildLookup.h"
#include "shell/PopUp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Tween;
}
class BitmapDataMaster;
class ButtonManager;
class MCFactory;
class MyClickManager;
class Pro;
class RewardedVideo;
class SoundMaster_capsule;
class StatesManager;

// How one popup departs from the common shape (the defaults are the common shape).
struct GamePopShape {
    double openSec = 0.5;
    double closeSec = 0.3;
    std::int32_t fadeType = PopUp::FADE_TYPE_ALL;
    // Moved into the container, bottom to top; empty: no container and no slide.
    std::vector<std::string> sliding{"_in", "close_btn"};
    double slide = 200;
    // The slide-in lasts this long whatever the opening time (counted at 24 frames a second).
    double slideInSec = 0.5;
    // False: the member starts the slide-in itself (startSlideIn), later in the opening.
    bool slideInAtOpen = true;
    // False: the container itself takes no pointer input; its children still do.
    bool containerTakesInput = true;

    // A popup that fades but has no container and does not slide.
    static GamePopShape withoutSlide()
    {
        GamePopShape s;
        s.sliding.clear();
        return s;
    }
};

// The shape every popup of the main game shares.
//
// - It is built from its symbol. The sliding children (as a rule `_in` and `close_btn`) move into
//   `container`, in the place of the lowest of them, which comes up from +200 with a back ease-out over 12 frames
//   while the popup fades in (opened on the 12th step) and goes down linearly over 7.2 frames
//   while it fades out (closed on the 8th). Children left outside fade but do not slide.
// - Buttons only raise flags, and only while the popup is opened and no child popup of it is
//   active; `play_loop` takes each flag in the popup's next step (`take`), so a press acts once.
//   Press buttons (`pressButton`) act at once, under the same gate.
// - Child popups (`addChildPop`) lie above the container and have no manager: their phases tell
//   nobody, and the owner inits, steps (`stepChildPops`) and opens them.
// - Decisions leave as plain events whose type is a string constant of the popup (`dispatch`);
//   every press acted on plays the button sound.
// - Rewarded offers go through `playRewarded` (see RewardedVideo for the rule); popups that
//   carry the page MRec derive from MRecPop.
//
// A member, in short (its symbol "FooPop" holds `_in` with `ok_btn`, and `close_btn`):
//
//     class FooPop : public GamePop {
//     public:
//         static inline const std::string EVENT_OK = "EVENT_OK";
//         FooPop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "FooPop") {}
//         void _init() override
//         {
//             GamePop::_init();
//             flagButton(part("close_btn"), closeBtnFlg_);
//             flagButton(part("_in.ok_btn"), okBtnFlg_);
//         }
//         void play_loop() override
//         {
//             GamePop::play_loop();
//             if (take(closeBtnFlg_)) { _close(); playSE(SOUND_ID::SYSTEM_BUTTON); }
//             if (take(okBtnFlg_)) { _close(); dispatch(EVENT_OK); playSE(SOUND_ID::SYSTEM_BUTTON); }
//         }
//     private:
//         bool closeBtnFlg_ = false;
//         bool okBtnFlg_ = false;
//     };
class GamePop : public PopUp {
public:
    static constexpr double OPEN_SEC = 0.5;
    static constexpr double CLOSE_SEC = 0.3;
    static constexpr double SLIDE_Y = 200;
    static constexpr double PRESS_SCALE = 0.9;

    using Shape = GamePopShape;

    GamePop(Main* main, rt::DisplayObjectContainer* parent, const std::string& symbol, Shape shape = {});
    ~GamePop() override;

    // The sliding layer; null for a popup without one.
    rt::Sprite* container = nullptr;

    // Members extend these and call the base first.
    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    const Shape& shape() const { return shape_; }
    // True while a child popup of this one is opening or opened.
    bool childPopActive() const;
    // A named child (dotted path) of the popup's picture, inside the container or beside it.
    rt::DisplayObject* findPart(const std::string& path) const;
    // The same as findPart; a missing one, or one of another type, is a load error.
    template <class T = rt::DisplayObject>
    T& part(const std::string& path) const
    {
        rt::DisplayObject* o = findPart(path);
        if (!o)
            rt::detail::missingChild(*this, path);
        T* typed = dynamic_cast<T*>(o);
        if (!typed)
            rt::detail::wrongChildType(*this, path, *o, typeid(T));
        return *typed;
    }

protected:
    // Services of the application object, taken at construction (null in a bare test).
    StatesManager* stm = nullptr;
    Pro* pro = nullptr;
    ButtonManager* buttonManager = nullptr;
    MyClickManager* myClickManager = nullptr;
    SoundMaster_capsule* soundMaster_capsule = nullptr;
    BitmapDataMaster* bitmapDataMaster = nullptr;
    MCFactory* mcFactory = nullptr;


    // A tap button (shrinks to `scale` while pressed, reports on release) that raises `flag`, a
    // member of this popup; `also` narrows the gate for this button alone.
    void flagButton(rt::DisplayObject& button, bool& flag, double scale = PRESS_SCALE,
                    std::function<bool()> also = {});
    // A button that acts at once on the press and does not shrink.
    void pressButton(rt::DisplayObject& button, std::function<void()> action);
    // A tap button that acts at once, in its handler, under the same gate.
    void actButton(rt::DisplayObject& button, std::function<void()> action, double scale = PRESS_SCALE);
    // Clears the flag and tells whether it was raised while the popup is still opened.
    bool take(bool& flag);
    // The gate of every button; members may narrow it.
    virtual bool acceptsInput() const;

    // Starts the slide-in now (members whose shape starts it late).
    void startSlideIn();
    void playSE(std::int32_t id);
    // A timeline "call" of this name plays the effect.
    void soundOperation(const std::string& name, std::int32_t id);
    void dispatch(const std::string& type);
    // A decision: `_close()`, the decision's event, the button sound.
    void closeWith(const std::string& eventType);

    template <class T>
    T& addChildPop()
    {
        T& child = addChild(std::make_unique<T>(main, this));
        childPops_.emplace_back(&child);
        return child;
    }
    void stepChildPops();

    // The scene's popup manager: this popup's, or its owner's for a child popup.
    PopUpManager* scenePopupManager() const;
    // A rewarded offer of this popup, reset at every opening.
    RewardedVideo& addOffer(const std::string& adEventName);
    // Plays the offer's video under the rewarded rule; the reward runs only while this popup is
    // still opened in the showing that asked.
    bool playRewarded(RewardedVideo& offer, std::function<void()> reward);

private:
    void buildContainer();
    void guarded(rt::DisplayObject& button, std::function<void()> action, const char* eventType, double scale);
    void clearFlags();

    Shape shape_;
    std::unique_ptr<rt::Tween> tweenOpen_;
    std::unique_ptr<rt::Tween> tweenClose_;
    std::vector<rt::WeakRef<rt::DisplayObject>> buttons_;
    std::vector<bool*> flags_;
    std::vector<rt::WeakRef<GamePop>> childPops_;
    std::vector<std::unique_ptr<RewardedVideo>> offers_;
    rt::WeakRef<ButtonManager> buttonManagerRef_;
    bool initialised_ = false;
};
