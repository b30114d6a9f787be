#pragma once

struct SceneClass;

// The scenes the game switches between, by their part in it. The start-up, the one place that
// sees every scene folder, fills it before it starts; the shell and the scenes switch through
// it, so no layer has to name a scene above it.
struct SceneClasses {
    const SceneClass* title = nullptr;
    const SceneClass* game = nullptr;
    const SceneClass* kiwami = nullptr;
    const SceneClass* quiz = nullptr;
};
