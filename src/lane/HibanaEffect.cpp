/*
 * Plays one spark's frames by hand, from _set() until play_loop() hides it again.
 */
#include "lane/HibanaEffect.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/SymbolLibrary.h"

HibanaEffect::HibanaEffect()
{
    PieceLibrary::get().populate(*this, "HibanaEffect");
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(1);
    visible = false;
}

void HibanaEffect::_set()
{
    active_ = true;
    visible = true;
    frameCnt_ = 2;
    gotoAndStop(2);
}

// With 10 frames, eight calls show frames 2 to 9 and the ninth ends the spark.
void HibanaEffect::play_loop()
{
    if (frameCnt_ < FRAME_CNT_MAX()) {
        gotoAndStop(frameCnt_);
        ++frameCnt_;
        return;
    }
    active_ = false;
    visible = false;
    frameCnt_ = 0;
}
