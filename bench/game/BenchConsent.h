#pragma once
#include "ads/ConsentPop.h"
#include "platform/Stage.h"
#include "shell/Main.h"

namespace bench {

inline ConsentPop* consentPopOf(Main& main)
{
    for (int i = 0; i < main.numChildren(); ++i)
        if (auto* pop = dynamic_cast<ConsentPop*>(main.getChildAt(i)))
            return pop;
    return nullptr;
}

// A returning player agreed to the consent popup on their first start: the benchmarks agree to
// it the same way, with a tap on its button, so the game is not drawn under it. `runUntil` runs
// frames until the test it is given holds.
template <class RunUntil>
void agreeToConsent(rt::Stage& stage, Main& main, RunUntil runUntil)
{
    ConsentPop* pop = consentPopOf(main);
    if (!pop)
        return;
    rt::Rectangle r = pop->agreeButton->getBounds(&stage);
    stage.queuePointer(rt::Stage::PointerAction::Down, r.x + r.width / 2, r.y + r.height / 2);
    stage.queuePointer(rt::Stage::PointerAction::Up, r.x + r.width / 2, r.y + r.height / 2);
    runUntil([&main] { return consentPopOf(main) == nullptr; });
}

} // namespace bench
