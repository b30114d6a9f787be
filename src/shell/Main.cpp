#include "shell/Main.h"

#include "ads/AdManager.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Stage.h"
#include "platform/symbols/SymbolLibrary.h"
#include "save/DataIkouPop.h"
#include "save/MyDB.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "save/StorageErrorScreen.h"
#include "shell/AppConfig.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MCFactory.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "platform/audio/AudioDevice.h"
#include "sound/SoundDG.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <cstdio>

// The services the start-up builds, owned for the rest of the run. Declared in the order they are
// built, so they are torn down in the reverse order.
struct Main::Services {
    std::unique_ptr<MainShori> mainShori;
    MyDB myDB;
    std::unique_ptr<AdManager> adManager;
    std::unique_ptr<SceneController> sceneController;
    std::unique_ptr<Pro> pro;
    // The device outlives the catalogue that plays on it.
    std::unique_ptr<rt::AudioDevice> audio;
    std::unique_ptr<SoundMaster> soundMaster;
    std::unique_ptr<SoundMaster_capsule> soundMaster_capsule;
    std::unique_ptr<StatesManager> stm;
    std::unique_ptr<MCFactory> mcFactory;
    std::unique_ptr<BitmapDataMaster> bitmapDataMaster;
    rt::WeakRef<StorageErrorScreen> startupError;
};

namespace {
Main* g_instance = nullptr;
} // namespace

Main::Main()
{
    const AppConfig& c = AppConfig::instance();
    appID = c.appID;
    appPrefix = c.appPrefix;
    domain = c.domain;
    name = "main";
    if (!g_instance)
        g_instance = this;
    resetActivateTime();
}


Main* Main::getInstance() { return g_instance; }

double Main::getGameTime() const { return activateTime_ + rt::clock().monotonicMs(); }

double Main::gameTime()
{
    if (g_instance)
        return g_instance->getGameTime();
    return rt::clock().epochMs();
}

void Main::resetActivateTime() { activateTime_ = rt::clock().epochMs() - rt::clock().monotonicMs(); }

void Main::computeEdgeOffsets()
{
    // Integer division truncates toward zero, as the offsets must.
    stdX = (stageWidth - displayWidth) / 2;
    stdY = (stageHeight - displayHeight) / 2;
    if (stdX < STD_X_MIN)
        stdX = STD_X_MIN;
    if (stdY < STD_Y_MIN)
        stdY = STD_Y_MIN;
}

void Main::setOsTypeFromManufacturer(const std::string& manufacturer)
{
    if (manufacturer.find("iOS") != std::string::npos)
        osType_ = OS_TYPE_IOS;
    else if (manufacturer.find("Android") != std::string::npos)
        osType_ = OS_TYPE_ANDROID;
}


namespace {
// A picture of the symbol library; none when the library lacks it.
std::shared_ptr<rt::BitmapData> libraryPicture(const std::string& name)
{
    auto& lib = rt::SymbolLibrary::instance();
    return lib.isPicture(name) ? lib.picture(name) : nullptr;
}

int intOf(MySqlLite& store, const std::string& key)
{
    auto it = store.data.find(key);
    return it == store.data.end() ? 0 : it->second.toInt();
}
} // namespace

Main::~Main()
{
    // The scenes and screens go first, while the services they were built on still stand; then
    // the services, while the application object they point at still stands.
    destroyChildren();
    shutdownServices();
    buttonManager.reset();
    myClickManager.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

void Main::start()
{
    if (services_ || getInstance() != this)
        return;
    services_ = std::make_unique<Services>();
    Services& s = *services_;

    // 0. The lifecycle service exists before it can find the application object.
    s.mainShori = std::make_unique<MainShori>();
    mainShori = s.mainShori.get();

    // 2. The app-wide store; its prefix names the database files.
    SaveConfig& save = SaveConfig::instance();
    save.appPrefix = appPrefix;
    save.transferServer = domain;
    save.appID = static_cast<int>(appID);
    save.suspended = [this] { return chudanFlg == 1; };
    save.displayArea = [this] {
        return rt::Rectangle{double(stdX), double(stdY), double(displayWidth), double(displayHeight)};
    };
    so = &MySqlLite::getLocal(appPrefix);

    // 3. Platform set-up and the visible area; 4. edge offsets.
    s.mainShori->init();
    computeEdgeOffsets();

    // 5. Adverts, with the idle and the resume interstitial on once the main game has been played.
    s.adManager = std::make_unique<AdManager>();
    adManager = s.adManager.get();
    if (startupServices.adverts)
        startupServices.adverts(*adManager);
    s.adManager->useJishaZengamen(0.6);
    s.adManager->useJishaWall(libraryPicture("JishaBackground"), libraryPicture("JishaCloseBtn"),
                              libraryPicture("JishaTitle"));
    s.adManager->useInterAdMC([this](bool video, const std::string& kind) { interAdStartCallback(video, kind); },
                              [this](bool video, const std::string& kind) { interAdEndCallback(video, kind); });
    bool op = intOf(*so, "op") == 1;
    s.adManager->setHouchiOn(op);
    s.adManager->setChudanFukkiOn(op);

    // 6. Scenes.
    s.sceneController = std::make_unique<SceneController>(
        *this, adManager, [this](const SceneClass* before, const SceneClass* next) { return interAdCheckCallback(before, next); });
    sceneController = s.sceneController.get();
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);
    for (const SceneClass* c : {scenes.title, scenes.game, scenes.kiwami, scenes.quiz})
        if (c)
            sceneController->registScence(*c);
    titleSceneClass = scenes.title;
    sceneController->onBeforeSceneStart = [] { DataIkouPop::afterSceneChange(); };

    // 7. Pointer input; 8. the tables start loading.
    myClickManager = std::make_unique<MyClickManager>(BUTTON_DOWN_MEIDO);
    s.pro = std::make_unique<Pro>();
    pro = s.pro.get();

    // 9. Sound, with the old single switch applied.
    std::string audioNote;
    s.audio = rt::AudioDevice::open(&audioNote);
    if (!audioNote.empty())
        std::fprintf(stderr, "nabelune: %s\n", audioNote.c_str());
    SoundSettings settings;
    settings.getInt = [this](const std::string& key) { return so ? intOf(*so, key) : 0; };
    settings.setInt = [this](const std::string& key, std::int32_t v) {
        if (so)
            so->data[key] = SaveValue(v);
    };
    s.soundMaster = std::make_unique<SoundMaster>(s.audio.get(), nullptr, settings);
    soundMaster = s.soundMaster.get();
    SoundDG::regist(this);
    soundMaster->muteSet();
    s.soundMaster_capsule = std::make_unique<SoundMaster_capsule>(soundMaster);
    soundMaster_capsule = s.soundMaster_capsule.get();

    // 10. Buttons; their dispatch starts in appStartCallback.
    buttonManager = std::make_unique<ButtonManager>(myClickManager.get());

    // 11. The game clock's origin.
    resetActivateTime();

    // 12. The game state manager on the game store.
    s.stm = std::make_unique<StatesManager>(*pro, MySqlLite::getLocal("gameMain"), [this] { return activateTime(); });
    stm = s.stm.get();
    s.mcFactory = std::make_unique<MCFactory>(pro);
    mcFactory = s.mcFactory.get();
    s.bitmapDataMaster = std::make_unique<BitmapDataMaster>(*pro);
    bitmapDataMaster = s.bitmapDataMaster.get();

    // 13. First-run keys; 14. the two sound switches.
    writeFirstRunKeys();
    soundMaster->applyStartSwitches();
    soundMaster->prepareAssets();

    // 15. Install record; 16. platform code.
    s.myDB._install(*so);
    setOsTypeFromManufacturer(rt::DeviceProfile::current().manufacturer);

    // 17. The first switch settles quickly; 18. to the title.
    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);
    if (scenes.title)
        sceneController->toScene(*scenes.title);
}

void Main::writeFirstRunKeys()
{
    if (intOf(*so, "ini") == 0) {
        so->data["ini"] = SaveValue(1);
        so->data["op"] = SaveValue(0);
        so->data["ed"] = SaveValue(0);
        so->data["review"] = SaveValue(0);
        so->data["soundNg"] = SaveValue(0);
        so->data["ad_start"] = SaveValue(0);
        so->flush();
    }
    if (intOf(*so, "ini2") == 0) {
        int soundNg = intOf(*so, "soundNg");
        so->data["ini2"] = SaveValue(1);
        so->data["seNg"] = SaveValue(soundNg);
        so->data["bgmNg"] = SaveValue(soundNg);
        so->flush();
    }
}

void Main::shutdownServices()
{
    if (!services_)
        return;
    stm = nullptr;
    bitmapDataMaster = nullptr;
    mcFactory = nullptr;
    soundMaster_capsule = nullptr;
    soundMaster = nullptr;
    pro = nullptr;
    sceneController = nullptr;
    adManager = nullptr;
    mainShori = nullptr;
    DataIkouPop::reset();
    services_.reset();
    buttonManager.reset();
    myClickManager.reset();
    MySqlLite::shutdown();
    so = nullptr;
}

void Main::appStartCallback()
{
    if (pro) {
        pro->_start();
        // Tables that are missing, empty or damaged would make a fresh game out of nothing and
        // save it over the player's: stop on a blocking screen naming what is wrong instead.
        if (!pro->loadErrors().empty()) {
            showStartupError(pro->loadErrors().front());
            return;
        }
    }
    if (stm) {
        stm->_init();
        stm->loadQuiz();
    }
    if (bitmapDataMaster)
        bitmapDataMaster->_start();
    if (buttonManager)
        buttonManager->_init();
}

void Main::sceneControlToTitleScene()
{
    if (sceneController && titleSceneClass)
        sceneController->toScene(*titleSceneClass);
}

void Main::call_zengamen_ng()
{
    if (adManager)
        adManager->unHideAllAds();
}

void Main::call_zengamen_stop(bool)
{
    if (adManager)
        adManager->unHideAllAds();
}

void Main::call_appJisha_stop(bool)
{
    if (adManager)
        adManager->unHideAllAds();
}

void Main::showStartupError(const std::string& message)
{
    std::fprintf(stderr, "nabelune: %s\n", message.c_str());
    stm = nullptr; // nothing may save a state made from empty tables
    auto screen = std::make_unique<StorageErrorScreen>();
    screen->show("ゲームデータを読み込めませんでした。<br>" + message, "", nullptr,
                 {double(stdX), double(stdY), double(displayWidth), double(displayHeight)});
    if (services_)
        services_->startupError = rt::WeakRef<StorageErrorScreen>(screen.get());
    if (auto* st = rt::Stage::current())
        st->addChild(std::move(screen));
}

bool Main::interAdCheckCallback(const SceneClass* before, const SceneClass* next)
{
    const SceneClass* title = scenes.title;
    const SceneClass* quiz = scenes.quiz;
    if (!before)
        return false;
    if (before == title && next == quiz)
        return false;
    if (next == title && before != quiz)
        return false;
    if (next == scenes.kiwami)
        return false;
    if (next == scenes.game && before == title)
        return false;
    if (!stm || stm->states().newestSushiNo() < Pro::INTERAD_RELEASE_SUSHI_LV)
        return false;
    if (getGameTime() - adInterCancelTime < ADINTER_CANCEL_TIME)
        return false;
    auto yes = [this] {
        quizAdCounter = 0;
        if (soundMaster_capsule)
            soundMaster_capsule->stopFadeBGM(1000);
        return true;
    };
    if (interDispCnt_ > 0) {
        if (adManager && adManager->getLastInterSec() >= 30) {
            ++interDispCnt_;
            return yes();
        }
        if (before == quiz && next == quiz && quizAdCounter % INTERAD_QUIZ_EVERY == 0)
            return yes();
        return false;
    }
    ++interDispCnt_;
    return yes();
}
