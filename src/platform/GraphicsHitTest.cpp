#include "platform/Graphics.h"

namespace rt {

// FIXME: replace with an exact fill and stroke test once the renderer's path code lands.
bool Graphics::hitTest(double x, double y) const { return bounds().contains(x, y); }

} // namespace rt
