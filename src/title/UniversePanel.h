#pragma once
#include "platform/Sprite.h"

#include <cstdint>
#include <vector>

class EndSushi;
class StatesManager;

// The title's universe design: one dark-matter sushi per final clear, at most ten, in the order
// of the clears.
class UniversePanel : public rt::Sprite {
public:
    UniversePanel();

    void _init();
    void _remove();

    // The index of the last display shown; -1 before the first clear.
    int32_t DISP_SUSHI_NO_MAX = -1;
    const std::vector<EndSushi*>& displays() const { return endSushi_; }

    // The last index of the past clears a row of ten shows: min(count, 10) - 1.
    static int32_t lastShownIndex(int32_t kiwamiClearCnt);

private:
    StatesManager* stm_ = nullptr;
    std::vector<EndSushi*> endSushi_;
};
