#include "app/AppServices.h"

#include "ads/AdManager.h"
#include "ads/JishaScreens.h"
#include "platform/DeviceProfile.h"
#include "platform/FontWarmup.h"
#include "platform/Stage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/symbols/SymbolLibrary.h"
#include "save/DataIkouPop.h"
#include "save/MyDB.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "save/StorageErrorScreen.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SceneClass.h"
#include "shell/SceneController.h"
#include "sound/SoundDG.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <cstdio>

// Declared in the order they are built, so they are torn down in the reverse order.
struct AppServices::Parts {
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

AppServices::AppServices(Main& main) : main_(main), pacing_(main), parts_(std::make_unique<Parts>())
{
    Parts& s = *parts_;

    // 0. The lifecycle service exists before it can find the application object.
    s.mainShori = std::make_unique<MainShori>();
    main.mainShori = s.mainShori.get();

    // 2. The app-wide store; its prefix names the database files.
    SaveConfig& save = SaveConfig::instance();
    save.appPrefix = main.appPrefix;
    save.transferServer = main.domain;
    save.appID = static_cast<int>(main.appID);
    save.suspended = [&main] { return main.chudanFlg == 1; };
    save.displayArea = [&main] {
        return rt::Rectangle{double(main.stdX), double(main.stdY), double(main.displayWidth), double(main.displayHeight)};
    };
    main.so = &MySqlLite::getLocal(main.appPrefix);
    main.appStore = main.so;

    // 3. Platform set-up and the visible area; 4. edge offsets.
    s.mainShori->init();
    main.computeEdgeOffsets();

    // 5. Adverts, with the idle and the resume interstitial on once the main game has been played.
    s.adManager = std::make_unique<AdManager>();
    main.adManager = s.adManager.get();
    main.adverts = s.adManager.get();
    installJishaScreens(*s.adManager, main);
    s.adManager->useJishaZengamen(0.6);
    s.adManager->useJishaWall(libraryPicture("JishaBackground"), libraryPicture("JishaCloseBtn"),
                              libraryPicture("JishaTitle"));
    s.adManager->useInterAdMC([&main](bool video, const std::string& kind) { main.interAdStartCallback(video, kind); },
                              [&main](bool video, const std::string& kind) { main.interAdEndCallback(video, kind); });
    bool op = intOf(*main.so, "op") == 1;
    s.adManager->setHouchiOn(op);
    s.adManager->setChudanFukkiOn(op);

    // 6. Scenes.
    s.sceneController = std::make_unique<SceneController>(
        main, s.adManager.get(),
        [this](const SceneClass* before, const SceneClass* next) { return pacing_.interAdCheckCallback(before, next); });
    main.sceneController = s.sceneController.get();
    main.sceneController->set_fps_ok_per(80);
    main.sceneController->set_fps_ok_sec(1);
    for (const SceneClass* c : {main.scenes.title, main.scenes.game, main.scenes.kiwami, main.scenes.quiz})
        if (c)
            main.sceneController->registScence(*c);
    main.titleSceneClass = main.scenes.title;
    main.sceneController->onBeforeSceneStart = [] { DataIkouPop::afterSceneChange(); };

    // 7. Pointer input; 8. the tables start loading.
    main.myClickManager = std::make_unique<MyClickManager>(Main::BUTTON_DOWN_MEIDO);
    s.pro = std::make_unique<Pro>();
    main.pro = s.pro.get();
    main.pictureTables = s.pro.get();

    // 9. Sound, with the old single switch applied.
    std::string audioNote;
    s.audio = rt::AudioDevice::open(&audioNote);
    if (!audioNote.empty())
        std::fprintf(stderr, "nabelune: %s\n", audioNote.c_str());
    SoundSettings settings;
    settings.getInt = [&main](const std::string& key) { return main.so ? intOf(*main.so, key) : 0; };
    settings.setInt = [&main](const std::string& key, std::int32_t v) {
        if (main.so)
            main.so->data[key] = SaveValue(v);
    };
    s.soundMaster = std::make_unique<SoundMaster>(s.audio.get(), nullptr, settings);
    main.soundMaster = s.soundMaster.get();
    main.sound = s.soundMaster.get();
    SoundDG::regist(&main);
    main.soundMaster->muteSet();
    s.soundMaster_capsule = std::make_unique<SoundMaster_capsule>(main.soundMaster);
    main.soundMaster_capsule = s.soundMaster_capsule.get();

    // 10. Buttons; their dispatch starts in appStartCallback.
    main.buttonManager = std::make_unique<ButtonManager>(main.myClickManager.get());

    // 11. The game clock's origin.
    main.resetActivateTime();

    // 12. The game state manager on the game store.
    s.stm = std::make_unique<StatesManager>(*main.pro, MySqlLite::getLocal("gameMain"), [&main] { return main.activateTime(); });
    main.stm = s.stm.get();
    s.mcFactory = std::make_unique<MCFactory>(main.pro);
    main.mcFactory = s.mcFactory.get();
    s.bitmapDataMaster = std::make_unique<BitmapDataMaster>(*main.pro);
    main.bitmapDataMaster = s.bitmapDataMaster.get();

    // 13. First-run keys; 14. the two sound switches.
    writeFirstRunKeys();
    main.soundMaster->applyStartSwitches();
    main.soundMaster->prepareAssets();

    // 15. Install record; 16. platform code.
    s.myDB._install(*main.so);
    main.setOsTypeFromManufacturer(rt::DeviceProfile::current().manufacturer);

    // 17. The first switch settles quickly; 18. to the title.
    main.sceneController->onetime_set_fps_ok_per(60);
    main.sceneController->onetime_set_fps_ok_sec(0.1);
    // The title's fonts are prepared over the loading frames, before the frame that builds the
    // title lays out all of its texts (the frames after it fill the title's pictures).
    rt::FontWarmup::instance().add(rt::SymbolLibrary::instance().fontsUnder("TitleScene"));
    if (main.scenes.title)
        main.sceneController->toScene(*main.scenes.title);
}

AppServices::~AppServices()
{
    Main& m = main_;
    m.stm = nullptr;
    m.bitmapDataMaster = nullptr;
    m.mcFactory = nullptr;
    m.soundMaster_capsule = nullptr;
    m.soundMaster = nullptr;
    m.sound = nullptr;
    m.pro = nullptr;
    m.pictureTables = nullptr;
    m.sceneController = nullptr;
    m.adManager = nullptr;
    m.adverts = nullptr;
    m.mainShori = nullptr;
    DataIkouPop::reset();
    parts_.reset();
    m.buttonManager.reset();
    m.myClickManager.reset();
    MySqlLite::shutdown();
    m.so = nullptr;
    m.appStore = nullptr;
}

void AppServices::writeFirstRunKeys()
{
    MySqlLite& so = *main_.so;
    if (intOf(so, "ini") == 0) {
        so.data["ini"] = SaveValue(1);
        so.data["op"] = SaveValue(0);
        so.data["ed"] = SaveValue(0);
        so.data["review"] = SaveValue(0);
        so.data["soundNg"] = SaveValue(0);
        so.data["ad_start"] = SaveValue(0);
        so.flush();
    }
    if (intOf(so, "ini2") == 0) {
        int soundNg = intOf(so, "soundNg");
        so.data["ini2"] = SaveValue(1);
        so.data["seNg"] = SaveValue(soundNg);
        so.data["bgmNg"] = SaveValue(soundNg);
        so.flush();
    }
}

bool AppServices::appStart()
{
    Main& m = main_;
    if (m.pro) {
        m.pro->_start();
        // Tables that are missing, empty or damaged would make a fresh game out of nothing and
        // save it over the player's: stop on a blocking screen naming what is wrong instead.
        if (!m.pro->loadErrors().empty()) {
            showStartupError(m.pro->loadErrors().front());
            return false;
        }
    }
    if (m.stm) {
        m.stm->_init();
        m.stm->loadQuiz();
    }
    if (m.bitmapDataMaster)
        m.bitmapDataMaster->_start();
    return true;
}

void AppServices::showStartupError(const std::string& message)
{
    Main& m = main_;
    std::fprintf(stderr, "nabelune: %s\n", message.c_str());
    m.stm = nullptr; // nothing may save a state made from empty tables
    auto screen = std::make_unique<StorageErrorScreen>();
    screen->show("ゲームデータを読み込めませんでした。<br>" + message, "", nullptr,
                 {double(m.stdX), double(m.stdY), double(m.displayWidth), double(m.displayHeight)});
    parts_->startupError = rt::WeakRef<StorageErrorScreen>(screen.get());
    if (auto* st = rt::Stage::current())
        st->addChild(std::move(screen));
}
