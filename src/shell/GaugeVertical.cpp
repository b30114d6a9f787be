/*
 * Applies the gauge's length to the inner piece, as its height or as a shift from its starting y.
 */
#include "shell/GaugeVertical.h"

#include "shell/IntConv.h"

void GaugeVertical::setInner(rt::DisplayObject* inner)
{
    inner_ = rt::WeakRef<rt::DisplayObject>(inner);
    // Remembered once, so that repeated moves do not add up.
    innerStdY_ = inner ? toInt32(inner->y) : 0;
}

void GaugeVertical::display()
{
    auto* in = inner_.get();
    if (!in)
        return;
    std::int32_t len = lengthFor(HEIGHT_MAX);
    if (innerType_ == INNER_TYPE_MOVE)
        in->y = innerStdY_ + len;
    else
        in->setHeight(len);
}
