/*
 * Builds itself from its symbol, keeps a pointer to each of its twelve icons, and from then on
 * changes only their visibility and frame.
 */
#include "quiz/QuizLifeDisplay.h"

#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizLibrary.h"

QuizLifeDisplay::QuizLifeDisplay()
{
    QuizLibrary::get().populate(*this, "QuizLifeDisplay");
    for (std::int32_t i = 0; i < LIFE_NUM_MAX; ++i) {
        lifes_[i] = &rt::child<rt::MovieClip>(*this, "life" + std::to_string(i));
        lifes_[i]->visible = false;
    }
}

void QuizLifeDisplay::_init(std::int32_t maxNum)
{
    // Takes any count: 5 shows life0 to life4, zero or less hides every icon.
    for (std::int32_t i = 0; i < LIFE_NUM_MAX; ++i)
        lifes_[i]->visible = i < maxNum;
}

void QuizLifeDisplay::update(std::int32_t num)
{
    for (std::int32_t i = LIFE_NUM_MAX - 1; i >= 0; --i) {
        lifes_[i]->gotoAndStop("FRAME_MISS");
        if (i < num)
            lifes_[i]->gotoAndStop("FRAME_DEFAULT");
    }
}
