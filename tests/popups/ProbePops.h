/*
 * Provides small popups, drawn from an inline symbol table, on which the shared popup behaviour
 * can be tested apart from real content. loadProbeSymbols has to run before a probe that uses its
 * symbols builds its parts. A button press is kept as a flag that the popup's own step picks up,
 * so its effects come in the order play_loop lists them. The main probe also steps its child popup
 * and counts steps and rewards for tests to read.
 */
#pragma once
#include "platform/symbols/SymbolLibrary.h"
#include "popups/GamePop.h"
#include "popups/RewardedVideo.h"
#include "sound/SOUND_ID.h"

#include <string>

namespace poptest {

// Small popups of the common shape for the pattern's own tests: an OK button that reports, an
// offer button with a rewarded video, a button that opens a child popup, and a close button.
inline void loadProbeSymbols()
{
    // The library is a single instance shared between tests, so a repeated call finds ProbePop and
    // leaves the table as it is.
    auto& lib = rt::SymbolLibrary::instance();
    if (lib.has("ProbePop"))
        return;
    // Offsets add up from the root: ProbePop's OK button is centred at x 20 + 60 = 80, y 100 + 60
    // = 160. The panels lie apart (y 100 to 300, 400 to 600 for the child, 700 to 900 for the
    // other popup), so a tap on one popup's button misses the other panels.
    lib.loadString(R"({"symbols": {
      "ProbeBtn": {"kind": "sprite", "children": [
        {"name": "bg", "shape": [{"fill": "#E8663D"}, {"rect": [-40, -20, 80, 40]}, "endFill"]}]},
      "ProbeIn": {"kind": "sprite", "children": [
        {"name": "panel", "shape": [{"fill": "#FFF8EC"}, {"rect": [0, 0, 300, 200]}, "endFill"]},
        {"name": "ok_btn", "symbol": "ProbeBtn", "x": 60, "y": 60},
        {"name": "offer_btn", "symbol": "ProbeBtn", "x": 160, "y": 60},
        {"name": "child_btn", "symbol": "ProbeBtn", "x": 260, "y": 60}]},
      "ProbePop": {"kind": "sprite", "children": [
        {"name": "fixed", "shape": [{"fill": "#000000"}, {"rect": [0, 0, 10, 10]}, "endFill"]},
        {"name": "_in", "symbol": "ProbeIn", "x": 20, "y": 100},
        {"name": "close_btn", "symbol": "ProbeBtn", "x": 300, "y": 80}]},
      "ProbeOtherPop": {"kind": "sprite", "children": [
        {"name": "_in", "symbol": "ProbeIn", "x": 20, "y": 700},
        {"name": "close_btn", "symbol": "ProbeBtn", "x": 300, "y": 680}]},
      "ProbeChildPop": {"kind": "sprite", "children": [
        {"name": "_in", "symbol": "ProbeIn", "x": 330, "y": 400},
        {"name": "close_btn", "symbol": "ProbeBtn", "x": 600, "y": 380}]}
    }})",
                   "probe.json");
}

class ProbeChildPop : public GamePop {
public:
    ProbeChildPop(Main* m, rt::DisplayObjectContainer* owner) : GamePop(m, owner, "ProbeChildPop") {}
    void _init() override
    {
        GamePop::_init();
        flagButton(part("close_btn"), closeBtnFlg);
    }
    void play_loop() override
    {
        GamePop::play_loop();
        if (take(closeBtnFlg)) {
            _close();
            playSE(SOUND_ID::SYSTEM_BUTTON);
        }
    }
    bool closeBtnFlg = false;
};

class ProbePop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";

    ProbePop(Main* m, rt::DisplayObjectContainer* scene, const std::string& symbol = "ProbePop")
        : GamePop(m, scene, symbol), child(addChildPop<ProbeChildPop>()), offer(addOffer("ProbeOffer"))
    {
    }
    void _init() override
    {
        GamePop::_init();
        flagButton(part("close_btn"), closeBtnFlg);
        flagButton(part("_in.ok_btn"), okBtnFlg);
        flagButton(part("_in.offer_btn"), offerBtnFlg);
        flagButton(part("_in.child_btn"), childBtnFlg);
    }
    void play_loop() override
    {
        GamePop::play_loop();
        // While the popup is not active, the step ends here: activeSteps stands still, the child
        // is not stepped and flags already set stay untouched.
        if (!_isActive())
            return;
        ++activeSteps;
        stepChildPops();
        // Closing comes before the click sound, so a closing hook is recorded ahead of the sound.
        // The checks are independent, so several flags set in one step are each handled.
        if (take(closeBtnFlg)) {
            _close();
            playSE(SOUND_ID::SYSTEM_BUTTON);
        }
        if (take(okBtnFlg)) {
            playSE(SOUND_ID::SYSTEM_BUTTON);
            dispatch(EVENT_OK);
        }
        if (take(offerBtnFlg)) {
            playSE(SOUND_ID::SYSTEM_BUTTON);
            // The callback holds a plain pointer to this popup, so the popup must still exist when
            // the video's result arrives.
            playRewarded(offer, [this] { ++rewards; });
        }
        if (take(childBtnFlg)) {
            child._open();
            playSE(SOUND_ID::SYSTEM_BUTTON);
        }
    }
    ProbeChildPop& child;
    RewardedVideo& offer;
    int activeSteps = 0;
    int rewards = 0;
    bool closeBtnFlg = false, okBtnFlg = false, offerBtnFlg = false, childBtnFlg = false;
};

// A second popup of the same shape, placed so that it does not cover the first one's buttons.
class ProbeOtherPop : public ProbePop {
public:
    ProbeOtherPop(Main* m, rt::DisplayObjectContainer* scene) : ProbePop(m, scene, "ProbeOtherPop") {}
};

// Stands for the video failure notice of the scene.
class ProbeFailPop : public GamePop {
public:
    // This symbol is not in the probe table; it has to come from the game's loaded assets.
    ProbeFailPop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "ReviewThanksPop") {}
};

} // namespace poptest
