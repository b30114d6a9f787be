#pragma once
#include "platform/EventDispatcher.h"
#include "shell/SceneClass.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}
class AdvertService;
class AppStore;
class BaseLoading;
class IFScene;
class Main;

// Shows one scene at a time and switches scenes behind the transition curtain: the old scene is
// taken out of play at once, the curtain covers, the old scene is deleted and the new one built
// on the covered frame, the database is backed up, the controller waits until frames arrive at
// the expected rate again, shows an interstitial when one was decided, and uncovers.
class SceneController : public rt::Object {
public:
    using InterAdCheck = std::function<bool(const SceneClass* before, const SceneClass* next)>;

    SceneController(Main& main, AdvertService* adverts, InterAdCheck interAdCheckCallback);
    ~SceneController() override;

    void set_fps_ok_per(int percent = 80) { def_fps_ok_per = percent / 100.0; }
    void set_fps_ok_sec(double sec = 0.5) { def_fps_ok_sec = sec; }
    void onetime_set_fps_ok_per(int percent = 80) { onetime_fps_ok_per = percent / 100.0; }
    void onetime_set_fps_ok_sec(double sec = 0.5) { onetime_fps_ok_sec = sec; }

    void registScence(const SceneClass& cls) { sceneArr.push_back(&cls); }
    void toScene(const SceneClass& cls);
    void _chudan();
    void _active();

    // Called after a switch has built its new scene and before it starts (the transfer screens).
    std::function<void()> onBeforeSceneStart;

    BaseLoading& loading() { return *loading_; }
    IFScene* currentScene() const;
    rt::DisplayObject* currentSceneObject() const;
    const SceneClass* currentClass() const { return targetClass; }
    const SceneClass* previousClass() const { return beforeClass; }
    bool isStarted() const { return is_start; }
    bool switching() const { return fpsHandler_ != 0; }
    // The text of the error for a class that was never registered, once it happened.
    const std::string& lastError() const { return lastError_; }

    // No settle for longer than this after the swap: a slow machine must not hang on the curtain.
    static constexpr double SETTLE_GIVE_UP_MS = 3000;

private:
    void sceneChange();
    void fpsCheck();
    void swapScenes();
    bool cm_disp_start();
    void openCurtain();
    void loadingFinishedCallback();

    Main& main_;
    AdvertService* adverts_;
    InterAdCheck interAdCheckCallback_;
    // The store backed up at every switch: the app-wide store open at creation.
    AppStore* backupStore_ = nullptr;
    BaseLoading* loading_ = nullptr;

    std::vector<const SceneClass*> sceneArr;
    const SceneClass* targetClass = nullptr;
    rt::WeakRef<rt::DisplayObject> targetScene;
    const SceneClass* beforeClass = nullptr;
    rt::WeakRef<rt::DisplayObject> beforeScene;
    bool is_start = false;
    int firstLoadFlg = 0;
    rt::WeakRef<rt::DisplayObject> chudanScene;

    double def_fps_ok_per = 0.8;
    double def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0;
    double onetime_fps_ok_sec = 0;
    double window_per_ = 0.8;
    double window_sec_ = 0.5;
    int fps_ok_flg = 0;
    int fpsCnt = 0;
    int64_t fpsCheckTime = 0;
    int64_t swapTime_ = -1;
    bool swapped_ = false;

    bool showInterFlg = false;
    bool cm_disp_checkFlg = false;
    int inter_hairu_flg = 0;
    int inter_hairu_cnt = 0;

    rt::ListenerId fpsHandler_ = 0;
    std::string lastError_;
};
