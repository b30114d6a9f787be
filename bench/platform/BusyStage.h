#pragma once
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"

#include <memory>
#include <vector>

namespace rt {
class Sprite;
class TextField;
} // namespace rt

namespace bench {

// A stage as busy as the game's main screen: a turning ring of 18 plates with pictures, 18
// board cells, 30 tweened effects and 10 money counters whose text changes every frame, drawn
// into a 640 x 1120 picture by the presenter.
class BusyStage {
public:
    BusyStage();
    ~BusyStage();

    rt::Stage stage;
    rt::BitmapData screen{640, 1120, false, 0xFF000000};
    rt::Renderer renderer;

private:
    void addBackground();
    void addRing();
    void addBoard();
    void addEffects();
    void addCounters();

    rt::Sprite* ring_ = nullptr;
    std::vector<rt::TextField*> counters_;
    long long money_ = 1234567;
};

} // namespace bench
