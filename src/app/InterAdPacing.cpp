/*
 * Decides whether an interstitial may cover a change of scene. Refusals are checked first; a
 * change that passes them is allowed if it is the first, if getLastInterSec is at least 30, or,
 * between two quiz scenes, when quizAdCounter is a multiple of INTERAD_QUIZ_EVERY.
 */
#include "app/InterAdPacing.h"

#include "ads/AdManager.h"
#include "shell/Main.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

bool InterAdPacing::interAdCheckCallback(const SceneClass* before, const SceneClass* next)
{
    const SceneClass* title = main_.scenes.title;
    const SceneClass* quiz = main_.scenes.quiz;
    if (!before)
        return false;
    if (before == title && next == quiz)
        return false;
    if (next == title && before != quiz)
        return false;
    if (next == main_.scenes.kiwami)
        return false;
    if (next == main_.scenes.game && before == title)
        return false;
    if (!main_.stm || main_.stm->states().newestSushiNo() < Pro::INTERAD_RELEASE_SUSHI_LV)
        return false;
    if (main_.getGameTime() - main_.adInterCancelTime < Main::ADINTER_CANCEL_TIME)
        return false;
    // Every allowed change goes through here, so the quiz count starts over whichever rule allowed
    // it.
    auto yes = [this] {
        main_.quizAdCounter = 0;
        if (main_.soundMaster_capsule)
            main_.soundMaster_capsule->stopFadeBGM(1000);
        return true;
    };
    if (interDispCnt_ > 0) {
        if (main_.adManager && main_.adManager->getLastInterSec() >= 30) {
            ++interDispCnt_;
            return yes();
        }
        // Allowed by the quiz count and not by the clock, so interDispCnt_ stays as it is.
        if (before == quiz && next == quiz && main_.quizAdCounter % Main::INTERAD_QUIZ_EVERY == 0)
            return yes();
        return false;
    }
    ++interDispCnt_;
    return yes();
}
