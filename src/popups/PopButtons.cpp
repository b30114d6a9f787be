/*
 * Switches a button's look and its mouseEnabled flag together; isEnabled() reads that flag back,
 * so no separate state has to be kept in step.
 */
#include "popups/PopButtons.h"

#include "platform/DisplayObject.h"
#include "shell/MyFuncs.h"

namespace PopButtons {

namespace {
constexpr double DIM_ALPHA = 0.5;
constexpr double DIM_LIGHTNESS = -0.5;
} // namespace

void enableByAlpha(rt::DisplayObject& button, bool enabled)
{
    button.alpha = enabled ? 1 : DIM_ALPHA;
    button.mouseEnabled = enabled;
}

void enableByLightness(rt::DisplayObject& button, bool enabled)
{
    // Lightness 0 removes the dimming set by an earlier disable.
    button.colorTransform = MyFuncs::getLightness(enabled ? 0 : DIM_LIGHTNESS);
    button.mouseEnabled = enabled;
}

bool isEnabled(const rt::DisplayObject& button) { return button.mouseEnabled; }

} // namespace PopButtons
