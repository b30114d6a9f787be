/*
 * Applies the gauge's length to the inner piece, as its width or as a shift from its starting x.
 */
#include "shell/GaugeHorizontal.h"

#include "shell/IntConv.h"

void GaugeHorizontal::setInner(rt::DisplayObject* inner)
{
    inner_ = rt::WeakRef<rt::DisplayObject>(inner);
    // Remembered once, so that repeated moves do not add up.
    innerStdX_ = inner ? toInt32(inner->x) : 0;
}

void GaugeHorizontal::display()
{
    auto* in = inner_.get();
    if (!in)
        return;
    std::int32_t len = lengthFor(WIDTH_MAX);
    if (innerType_ == INNER_TYPE_MOVE)
        in->x = innerStdX_ + len;
    else
        in->setWidth(len);
}
