/*
 * Hands out the shared symbol library with the quiz's game classes bound to their symbol names.
 * Callers go through get(), which registers the classes on its first call, so that a symbol
 * populated from the returned library can already create them.
 */
#include "quiz/QuizLibrary.h"

#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizChallengeMeter.h"
#include "quiz/QuizFormatMath.h"
#include "quiz/QuizFormatShiire.h"
#include "quiz/QuizFormatSilhouette.h"
#include "quiz/QuizFormatSort.h"
#include "quiz/QuizLifeDisplay.h"

namespace QuizLibrary {

void registerClasses(rt::SymbolLibrary& lib)
{
    lib.registerClass("QuizFormatSilhouette", [] { return std::make_unique<QuizFormatSilhouette>(); });
    lib.registerClass("QuizFormatMath", [] { return std::make_unique<QuizFormatMath>(); });
    lib.registerClass("QuizFormatShiire", [] { return std::make_unique<QuizFormatShiire>(); });
    lib.registerClass("QuizFormatSort", [] { return std::make_unique<QuizFormatSort>(); });
    lib.registerClass("QuizLifeDisplay", [] { return std::make_unique<QuizLifeDisplay>(); });
    lib.registerClass("QuizChallengeMeter", [] { return std::make_unique<QuizChallengeMeter>(); });
}

rt::SymbolLibrary& get()
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    static bool registered = false;
    // The static flag limits registration to the first call of get(); registerClasses has no such
    // check, so calling it directly registers again.
    if (!registered) {
        registerClasses(lib);
        registered = true;
    }
    return lib;
}

} // namespace QuizLibrary
