#pragma once
#include "popups/NoticePop.h"

// The help overlay: callouts drawn over the main screen that explain its parts; the gacha's only
// once its introduction was shown, the trash bin's from the rank that brings it. Every opening is
// counted for an achievement.
class HelpPop : public NoticePop {
public:
    HelpPop(Main* main, rt::DisplayObjectContainer* scene);

    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
};
