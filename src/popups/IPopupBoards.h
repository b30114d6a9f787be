#pragma once
#include <cstdint>

// The main screen's boards that popups show a copy of in their own layouts (placed there by
// symbol name): the rank board of the rank-up popup and the fever result's score. The game's
// boards implement them; the popups find them as parts of their picture.
class IRankBoard {
public:
    virtual ~IRankBoard() = default;
    // The rank before `rank` with a full gauge: the moment before the rank-up.
    virtual void fill(int32_t rank) = 0;
    // The enlarging, fading copy of the board, again and again until endAllTween.
    virtual void expand_loop() = 0;
    virtual void endAllTween() = 0;
};

class IFeverScoreBoard {
public:
    virtual ~IFeverScoreBoard() = default;
    virtual void update(double score) = 0;
};
