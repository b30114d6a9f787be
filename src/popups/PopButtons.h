#pragma once

namespace rt {
class DisplayObject;
}

// How the feature popups show a button that takes no input: dimmed to half its opacity, or
// drawn darker (lightness -0.5). Either way it takes the pointer only while enabled.
namespace PopButtons {

void enableByAlpha(rt::DisplayObject& button, bool enabled);
void enableByLightness(rt::DisplayObject& button, bool enabled);
bool isEnabled(const rt::DisplayObject& button);

} // namespace PopButtons
