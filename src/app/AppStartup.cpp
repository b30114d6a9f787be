#include "app/AppStartup.h"

#include "ads/VideoRewardFailPop.h"
#include "game/GameScene.h"
#include "game/ScenePieces.h"
#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Stage.h"
#include "platform/runner/OptionParser.h"
#include "popups/RewardedVideo.h"
#include "quiz/QuizLibrary.h"
#include "quiz/QuizScene.h"
#include "shell/Main.h"
#include "shell/SceneClass.h"
#include "title/KiwamiScene.h"
#include "title/TitleScene.h"

#include <cstdio>

namespace AppStartup {

namespace {
bool g_traceScenes = false;

template <class T>
void add(rt::SymbolLibrary& lib, const char* name)
{
    lib.registerClass(name, [] { return std::make_unique<T>(); });
}

// The classes the main game scene's layout places by symbol name, beside the pieces' and the
// lane's (ScenePieces).
void registerGameSceneClasses(rt::SymbolLibrary& lib)
{
    add<TutoHand>(lib, "TutoHand");
    add<TutoLayerMC>(lib, "TutoLayerMC");
}
} // namespace

void registerAll(Main& main)
{
    main.scenes.title = &TitleScene::sceneClass();
    main.scenes.game = &GameScene::sceneClass();
    main.scenes.kiwami = &KiwamiScene::sceneClass();
    main.scenes.quiz = &QuizScene::sceneClass();
    // The lane's pieces and drawings for the shell's factory and picture store, and the classes the
    // screens' layouts place by symbol name.
    PieceLibrary::registerWithShell();
    ScenePieces::get();
    registerGameSceneClasses(rt::SymbolLibrary::instance());
    QuizLibrary::get();
    // Every rewarded offer of the main game opens the adverts' failure notice.
    RewardedVideo::setFailNotice<VideoRewardFailPop>();
    if (g_traceScenes)
        main.onSceneStart = [](const SceneClass& c) {
            rt::Stage* s = rt::Stage::current();
            std::printf("scene %llu %s\n", static_cast<unsigned long long>(s ? s->frameCount() : 0), c.name.c_str());
            std::fflush(stdout);
        };
}

void addOptions(rt::OptionParser& parser)
{
    parser.addFlag("--trace-scenes", "print every scene the game starts, as \"scene FRAME NAME\" on standard output",
                   [] { g_traceScenes = true; });
}

} // namespace AppStartup
