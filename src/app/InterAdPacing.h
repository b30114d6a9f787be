#pragma once

class Main;
struct SceneClass;

// The pacing rule for the interstitial at a change of scene, which the scene controller asks
// before it covers the screen. An allowed one fades the music out.
class InterAdPacing {
public:
    explicit InterAdPacing(Main& main) : main_(main) {}

    // The scene left may be none (the app's first scene).
    bool interAdCheckCallback(const SceneClass* before, const SceneClass* next);
    // How many were allowed by the clock so far (the first one, then one each 30 s).
    int interDispCnt() const { return interDispCnt_; }

private:
    Main& main_;
    int interDispCnt_ = 0;
};
