#pragma once
#include "platform/Sprite.h"
#include "shell/SceneClasses.h"
#include "shell/StartupServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MySqlLite;
class StatesManager;
class Pro;
class SceneController;
class SoundMaster;
class SoundMaster_capsule;
class AdManager;
class MCFactory;
class BitmapDataMaster;
class MainShori;
class MyClickManager;
class ButtonManager;
class ShareService;
class AnalyticsService;
class AppStore;
class SoundService;
class AdvertService;
class PictureTables;
class ComposedServices;
struct SceneClass;

// The application object: root of the game's display tree and the holder of every long-lived
// service, reached from anywhere through getInstance(). It also keeps the screen metrics that
// layout code reads and the base of the game clock. The start-up (src/app) builds the services
// and hands them over; every layer reads them here.
class Main : public rt::Sprite {
public:
    static constexpr std::int32_t DEFALT_FPS = 24;
    static constexpr std::int32_t stageWidth = 640;
    static constexpr std::int32_t stageHeight = 1120;
    static constexpr std::int32_t displayHeightMax = 1270;
    static constexpr std::int32_t STD_X_MIN = -120;
    static constexpr std::int32_t STD_Y_MIN = -75;
    static constexpr double ADINTER_CANCEL_TIME = 20000;
    static constexpr std::uint32_t OS_TYPE_IOS = 0;
    static constexpr std::uint32_t OS_TYPE_ANDROID = 1;
    static constexpr std::uint32_t OS_TYPE_OTHER = 2;
    static inline const std::string appName = "Nabelune";

    Main();
    ~Main() override;

    // What the start-up built (AppStartup::start), kept until this object ends. A Main that never
    // gets any is a bare service locator (tests use that).
    void adopt(std::unique_ptr<ComposedServices> services);
    bool started() const { return services_ != nullptr; }
    ComposedServices* services() const { return services_.get(); }

    // The first application object built; a second one registers nothing.
    static Main* getInstance();

    // Configuration values, copied from AppConfig at construction.
    std::uint32_t appID;
    std::string appPrefix;
    std::string domain;

    // The services, owned by what the start-up built.
    MySqlLite* so = nullptr;
    StatesManager* stm = nullptr;
    Pro* pro = nullptr;
    SceneController* sceneController = nullptr;
    SoundMaster* soundMaster = nullptr;
    SoundMaster_capsule* soundMaster_capsule = nullptr;
    AdManager* adManager = nullptr;
    MCFactory* mcFactory = nullptr;
    BitmapDataMaster* bitmapDataMaster = nullptr;
    MainShori* mainShori = nullptr;
    ShareService* share = nullptr;
    AnalyticsService* analytics = nullptr;
    // Some of the same services as the shell's own code reaches them: through the interfaces of
    // the shell they implement, set by the start-up beside the ones above.
    AppStore* appStore = nullptr;
    SoundService* sound = nullptr;
    AdvertService* adverts = nullptr;
    const PictureTables* pictureTables = nullptr;

    // Declared in this order so that the button manager dies before the pointer manager it uses.
    std::unique_ptr<MyClickManager> myClickManager;
    std::unique_ptr<ButtonManager> buttonManager;

    std::int32_t chudanFlg = 0;
    std::int32_t fps = DEFALT_FPS;
    std::int32_t displayWidth = stageWidth;
    std::int32_t displayHeight = stageHeight;
    std::int32_t stdX = 0;
    std::int32_t stdY = 0;
    double adInterCancelTime = 0;
    std::int32_t quizAdCounter = 0;
    bool gameSceneInitFlg = false;

    // The scenes by their part, and the services the lifecycle makes, filled by the start-up
    // before it starts.
    SceneClasses scenes;
    StartupServices startupServices;
    // The scene a reboot returns to; leaving it is when the tracking question may be asked.
    const SceneClass* titleSceneClass = nullptr;
    // Told of every scene the scene controller starts (the runner's scene trace).
    std::function<void(const SceneClass&)> onSceneStart;
    // Asked by the scene controller on the covered frame after the title scene was left.
    std::function<void()> onLeaveTitle;

    // Runs once, just before the first scene object is built: the started services' start, then
    // the buttons' dispatch.
    void appStartCallback();
    // Back to the title (the consent flow, after the player refuses).
    void sceneControlToTitleScene();
    // Hooks of the advert screens and the lifecycle; only the own-ad ones act (they show the
    // adverts hidden meanwhile again).
    void interAdStartCallback(bool, const std::string&) {}
    void interAdEndCallback(bool, const std::string&) {}
    void call_zengamen_ok() {}
    void call_zengamen_ng();
    void call_zengamen_stop(bool flg = false);
    void call_appJisha_stop(bool flg = false);
    void activateCallback() {}
    void deactivateCallback() {}
    void rebootCallback() {}
    void exitCallback() {}
    double activateTime() const { return activateTime_; }
    std::uint32_t osType() const { return osType_; }

    // Game clock: epoch milliseconds that advance with the monotonic timer and ignore later
    // changes of the device clock.
    double getGameTime() const;
    static double gameTime();

    // The game clock's origin: device time now minus the monotonic timer now.
    void resetActivateTime();
    // Edge offsets from the visible area, truncated toward zero and held at their bounds.
    void computeEdgeOffsets();
    // 0 when the maker text names iOS, else 1 for Android, else it stays as it is.
    void setOsTypeFromManufacturer(const std::string& manufacturer);

    static constexpr double BUTTON_DOWN_MEIDO = 0;
    static constexpr int INTERAD_QUIZ_EVERY = 6;

private:
    std::unique_ptr<ComposedServices> services_;
    double activateTime_ = 0;
    std::uint32_t osType_ = OS_TYPE_OTHER;
};
