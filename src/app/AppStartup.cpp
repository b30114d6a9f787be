#include "app/AppStartup.h"

#include "ads/MyAnalytics.h"
#include "ads/MyOptIn.h"
#include "ads/MyShare.h"
#include "ads/MyTenjin.h"
#include "ads/VideoRewardFailPop.h"
#include "app/AppServices.h"
#include "game/GameScene.h"
#include "game/ScenePieces.h"
#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Stage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/runner/OptionParser.h"
#include "platform/services/WebView.h"
#include "shell/AppConfig.h"
#include "popups/RewardedVideo.h"
#include "quiz/QuizLibrary.h"
#include "quiz/QuizScene.h"
#include "shell/Main.h"
#include "shell/SceneClass.h"
#include "title/KiwamiScene.h"
#include "title/TitleLibrary.h"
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

// The makers' own advert pages have no server here: the web view is handed our own pages
// (assets/jisha, their store links made for each system) for the configured addresses, as the
// makers' server would serve them.
void serveOwnAdvertPages(const Main& main)
{
    const AppConfig& c = AppConfig::instance();
    rt::WebViewService::FakeBehaviour b = rt::WebViewService::instance().behaviour();
    auto page = [&](const std::string& url, const char* file, const std::string& os) {
        std::string html;
        if (!rt::Files::readText(rt::Paths::asset(std::string("jisha/") + file), html))
            return;
        for (auto at = html.find("{os}"); at != std::string::npos; at = html.find("{os}", at))
            html.replace(at, 4, os);
        b.pages[url] = html;
    };
    const std::string query = "?app_id=" + rt::urlEncode(main.appPrefix);
    page(c.jishaZengamenIosUrl + query, "ad_start.html", "ios");
    page(c.jishaZengamenAndroidUrl + query, "ad_start.html", "android");
    page(c.jishaWallIosUrl, "wall.html", "ios");
    page(c.jishaWallAndroidUrl, "wall.html", "android");
    rt::WebViewService::instance().setBehaviour(std::move(b));
}

// Attribution, analytics, tracking permission and consent, and sharing, made by the lifecycle
// service in its order.
void registerServices(Main& main)
{
    StartupServices& s = main.startupServices;
    s.registerAppForAdNetworkAttribution = [] { MyTenjin::registerAppForAdNetworkAttribution(); };
    s.tenjin = [] { return std::make_unique<MyTenjin>(); };
    s.analytics = [] { return std::make_unique<MyAnalytics>(); };
    s.optIn = [](std::function<void(const std::string&)> idfaCompletionCallback) {
        return std::make_unique<MyOptIn>(std::move(idfaCompletionCallback));
    };
    s.share = [] { return std::make_unique<MyShare>(); };
}
} // namespace

void registerAll(Main& main)
{
    main.scenes.title = &TitleScene::sceneClass();
    main.scenes.game = &GameScene::sceneClass();
    main.scenes.kiwami = &KiwamiScene::sceneClass();
    main.scenes.quiz = &QuizScene::sceneClass();
    registerServices(main);
    serveOwnAdvertPages(main);
    // The lane's pieces and drawings for the shell's factory and picture store, and the classes the
    // screens' layouts place by symbol name.
    PieceLibrary::registerWithShell();
    ScenePieces::get();
    registerGameSceneClasses(rt::SymbolLibrary::instance());
    QuizLibrary::get();
    TitleLibrary::get();
    // Every rewarded offer of the main game opens the adverts' failure notice.
    RewardedVideo::setFailNotice<VideoRewardFailPop>();
    if (g_traceScenes)
        main.onSceneStart = [](const SceneClass& c) {
            rt::Stage* s = rt::Stage::current();
            std::printf("scene %llu %s\n", static_cast<unsigned long long>(s ? s->frameCount() : 0), c.name.c_str());
            std::fflush(stdout);
        };
}

void start(Main& main)
{
    if (main.started() || Main::getInstance() != &main)
        return;
    main.adopt(std::make_unique<AppServices>(main));
}

void addOptions(rt::OptionParser& parser)
{
    parser.addFlag("--trace-scenes", "print every scene the game starts, as \"scene FRAME NAME\" on standard output",
                   [] { g_traceScenes = true; });
}

} // namespace AppStartup
