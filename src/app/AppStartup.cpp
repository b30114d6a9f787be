#include "app/AppStartup.h"

#include "game/GameScene.h"
#include "game/ScenePieces.h"
#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Stage.h"
#include "platform/runner/OptionParser.h"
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

// The classes the main game scene's layout places by symbol name.
void registerGameSceneClasses(rt::SymbolLibrary& lib)
{
    add<TutoHand>(lib, "TutoHand");
    add<TutoLayerMC>(lib, "TutoLayerMC");
    add<Lane>(lib, "Lane");
    add<PlateStock>(lib, "PlateStock");
    add<PlateEffectMC>(lib, "PlateEffectMC");
    add<ShariHoudaiScoreBoard>(lib, "ShariHoudaiScoreBoard");
    // The board and the bin work on the application's game state.
    lib.registerClass("Base", [] { return std::make_unique<Base>(*Main::getInstance()->stm); });
    lib.registerClass("Gomibako", [] {
        Main* m = Main::getInstance();
        return std::make_unique<Gomibako>(*m->stm, *m->mcFactory);
    });
}
} // namespace

void registerAll(Main& main)
{
    main.scenes.title = &TitleScene::sceneClass();
    main.scenes.game = &GameScene::sceneClass();
    main.scenes.kiwami = &KiwamiScene::sceneClass();
    main.scenes.quiz = &QuizScene::sceneClass();
    // The classes the screens' layouts place by symbol name.
    ScenePieces::get();
    registerGameSceneClasses(rt::SymbolLibrary::instance());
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
