/*
 * Writes a number with up to three digit clips, filled from the right: digit1 holds the ones,
 * digit2 the tens and digit3 the hundreds.
 */
#include "lane/pieces/SushiNoPlate.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MyFuncs.h"

#include <cstdlib>

SushiNoPlate::SushiNoPlate()
{
    PieceLibrary::get().populate(*this, "SushiNoPlate");
    mouseEnabled = false;
    mouseChildren = false;
    digit1 = &rt::child<rt::MovieClip>(*this, "digit1");
    digit2 = &rt::child<rt::MovieClip>(*this, "digit2");
    digit3 = &rt::child<rt::MovieClip>(*this, "digit3");
    // Taken before the first _update, which can move the digits; the two-digit layout needs these
    // original places.
    homes_ = {rt::Point{digit1->x, digit1->y}, rt::Point{digit2->x, digit2->y}};
    const char* dummies[] = {"digit1_dummy", "digit2_dummy", "digit3_dummy"};
    for (int i = 0; i < 3; ++i)
        threeDigitPos_[i] = rt::dummySpot(*this, dummies[i]);
    _update(0);
}

void SushiNoPlate::_update(int32_t number)
{
    rt::MovieClip* digits[] = {digit1, digit2, digit3};
    // Hiding all three first clears digits left over from a longer number.
    for (auto* d : digits)
        d->visible = false;
    // The sign is dropped, so -47 shows as 47.
    int32_t n = std::abs(number);
    uint32_t len = MyFuncs::getDigitLength(n);
    auto show = [](rt::MovieClip* d, rt::Point p, int32_t value) {
        d->x = p.x;
        d->y = p.y;
        d->gotoAndStop(value + 1);
        d->visible = true;
    };
    if (len == 1) {
        show(digit1, {0, 0}, n);
    } else if (len == 2) {
        show(digit1, homes_[0], n % 10);
        show(digit2, homes_[1], n / 10);
    } else if (len == 3) {
        // For 472, digit1 goes to frame 3, digit2 to frame 8 and digit3 to frame 5.
        show(digit1, threeDigitPos_[0], n % 10);
        show(digit2, threeDigitPos_[1], n / 10 % 10);
        show(digit3, threeDigitPos_[2], n / 100);
    }
}
