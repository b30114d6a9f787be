/*
 * Builds the meter from its library symbol and hands the "_in" child to the base gauge as the bar
 * to stretch.
 */
#include "quiz/QuizChallengeMeter.h"

#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizLibrary.h"

QuizChallengeMeter::QuizChallengeMeter() : GaugeHorizontal(METER_WIDTH, INNER_TYPE_EXPANSION)
{
    QuizLibrary::get().populate(static_cast<rt::Sprite&>(*this), "QuizChallengeMeter");
    setInner(&rt::child(*this, "_in"));
}

double QuizChallengeMeter::barWidth() const
{
    // Without a bar the width reads as 0.
    const rt::DisplayObject* in = inner_.get();
    return in ? in->width() : 0;
}
