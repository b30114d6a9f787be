/*
 * Changes scenes behind a loading curtain. toScene takes down the old scene and sceneChange starts
 * the curtain and the frame handler; fpsCheck then advances the change frame by frame: wait for
 * the curtain, swap the scenes, wait for the frame rate to settle, perhaps show an interstitial,
 * open the curtain. The new scene is built in swapScenes but started only in openCurtain, and
 * is_start tells the two states apart. Main's display tree owns the scenes and the curtain; scenes
 * are referenced weakly here.
 */
#include "shell/SceneController.h"

#include "platform/Clock.h"
#include "platform/Stage.h"
#include "shell/AdvertService.h"
#include "shell/AppStore.h"
#include "shell/BaseLoading.h"
#include "shell/IFScene.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SoundService.h"

#include <cmath>
#include <cstdio>

namespace {
IFScene* asScene(rt::DisplayObject* o) { return dynamic_cast<IFScene*>(o); }
} // namespace

SceneController::SceneController(Main& main, AdvertService* adverts, InterAdCheck interAdCheckCallback)
    : main_(main), adverts_(adverts), interAdCheckCallback_(std::move(interAdCheckCallback)), backupStore_(main.appStore)
{
    auto curtain = std::make_unique<Loading>();
    loading_ = curtain.get();
    loading_->changeToLoading();
    main_.addChild(std::move(curtain));
}

SceneController::~SceneController()
{
    // The handler captures `this`, so it must not outlast the controller.
    if (fpsHandler_)
        if (auto* s = rt::Stage::current())
            s->removeFrameHandler(fpsHandler_);
}

IFScene* SceneController::currentScene() const { return asScene(targetScene.get()); }
rt::DisplayObject* SceneController::currentSceneObject() const { return targetScene.get(); }

void SceneController::toScene(const SceneClass& cls)
{
    if (auto* cur = targetScene.get()) {
        // The old scene stays on display until the curtain covers it, and swapScenes deletes it. A
        // second toScene before the swap finds targetScene empty, so the waiting scene stays in
        // beforeScene and does not get _remove twice.
        beforeScene = targetScene;
        beforeClass = targetClass;
        // A scene that was built but never started has nothing to take down: it is deleted
        // without _remove.
        if (is_start)
            if (auto* s = asScene(cur))
                s->_remove();
    }
    targetClass = &cls;
    targetScene.reset();
    // The app's first scene is no change of scene and is not counted.
    if (beforeClass && adverts_)
        adverts_->addSceneChangeCnt();
    sceneChange();
}

void SceneController::sceneChange()
{
    cm_disp_checkFlg = true;
    is_start = false;
    swapped_ = false;
    swapTime_ = -1;
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;

    showInterFlg = false;
    // Settled once per change, because the answer also selects the curtain's look below and the
    // extra wait in fpsCheck.
    if (interAdCheckCallback_ && interAdCheckCallback_(beforeClass, targetClass))
        showInterFlg = adverts_ && adverts_->isReadySceneChangeInterstitial();
    if (adverts_)
        adverts_->closeAllAdsAndJisha();

    fpsCheckTime = rt::getTimer();
    fpsCnt = 0;
    // One-time limits win over the defaults when above 0. They are read here, so they must be set
    // before toScene, and openCurtain clears them.
    window_per_ = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    window_sec_ = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    // A change begun while another is running keeps the existing handler, so fpsCheck is not
    // registered twice.
    if (!fpsHandler_)
        if (auto* s = rt::Stage::current())
            fpsHandler_ = s->addFrameHandler([this] { fpsCheck(); }, *this);
    fps_ok_flg = 0;

    if (showInterFlg)
        loading_->changeToPreInter();
    else
        loading_->changeToLoading();
    main_.setChildIndex(*loading_, main_.numChildren() - 1);
    loading_->startFadeOut();
    if (main_.sound)
        main_.sound->no_play_del_all();
}

void SceneController::fpsCheck()
{
    // While this flag is 1 no frame is counted and the change stands still.
    if (main_.chudanFlg == 1)
        return;
    ++fpsCnt;
    if (!swapped_) {
        if (loading_->isFadingOut())
            return;
        if (loading_->isFinishedFadeOut())
            swapScenes();
        else
            return;
    }

    if (fps_ok_flg == 0) {
        // Frames needed within one window: at 30 fps, a window of 1 s and a share of 0.8, 24
        // frames must arrive within 1000 ms. If they took longer, count and time start afresh.
        double t = std::trunc(main_.fps * window_sec_) * window_per_;
        int64_t now = rt::getTimer();
        // Without this limit, counted from the swap, a device that stays below the required rate
        // would never get past the curtain.
        if (swapTime_ >= 0 && now - swapTime_ > SETTLE_GIVE_UP_MS) {
            fps_ok_flg = 1;
            return;
        }
        if (fpsCnt >= t) {
            if (now - fpsCheckTime <= 1000 * window_sec_) {
                fps_ok_flg = 1;
            } else {
                fpsCnt = 0;
                fpsCheckTime = now;
            }
        }
        return;
    }

    // Holds the curtain for as long as the interstitial is up; the first frame after it falls
    // through to openCurtain.
    if (adverts_ && adverts_->isShowingInterstitial()) {
        loading_->keepFadeOut();
        return;
    }

    if (showInterFlg) {
        // The flag goes from 0 to 2 to 3: one frame to begin, then a wait of fps / 2.5 frames,
        // which is 12 at 30 fps, before the interstitial is tried.
        if (inter_hairu_flg == 0) {
            inter_hairu_flg = 2;
            inter_hairu_cnt = 0;
            return;
        }
        if (inter_hairu_flg == 2) {
            ++inter_hairu_cnt;
            if (inter_hairu_cnt >= main_.fps / 2.5)
                inter_hairu_flg = 3;
            return;
        }
        // Allows a single attempt per change. If nothing starts, the curtain opens in this same
        // frame.
        if (cm_disp_checkFlg) {
            cm_disp_checkFlg = false;
            if (cm_disp_start()) {
                loading_->keepFadeOut();
                return;
            }
        }
    }
    openCurtain();
}

void SceneController::swapScenes()
{
    swapped_ = true;
    swapTime_ = rt::getTimer();
    // The old scene gets _delete and loses its click listeners while it still exists; only then is
    // it removed.
    if (auto* old = beforeScene.get()) {
        if (auto* s = asScene(old))
            s->_delete();
        if (main_.myClickManager)
            main_.myClickManager->removeEventListenerAll(*old);
        if (chudanScene.get() == old)
            chudanScene.reset();
        old->removeAndBury();
        beforeScene.reset();
    }

    bool registered = false;
    for (auto* c : sceneArr)
        if (c == targetClass)
            registered = true;
    // An unregistered class builds nothing: the text is kept in lastError_ and targetScene stays
    // empty, so openCurtain finds no scene to start.
    if (!registered) {
        lastError_ = "★ERROR:" + (targetClass ? targetClass->name : std::string("null")) +
                     "はシーンコントローラーに登録されていません！！";
        std::fprintf(stderr, "%s\n", lastError_.c_str());
    } else {
        // Runs once, just before the first scene is built.
        if (firstLoadFlg == 0) {
            firstLoadFlg = 1;
            main_.appStartCallback();
        }
        auto scene = targetClass->make();
        // Taken before the move, since ownership passes to Main on the next line.
        targetScene = rt::WeakRef<rt::DisplayObject>(scene.get());
        main_.addChild(std::move(scene));
    }

    if (backupStore_)
        backupStore_->backupEXE();
    // The new scene was added above the curtain, so the curtain has to be raised again.
    main_.setChildIndex(*loading_, main_.numChildren() - 1);
    loading_->keepFadeOut();
    if (adverts_)
        adverts_->keepInterstitialOnTop();
    if (beforeClass && beforeClass == main_.titleSceneClass && main_.onLeaveTitle)
        main_.onLeaveTitle();
}

bool SceneController::cm_disp_start() { return adverts_ && adverts_->startSceneChangeInterstitial(); }

void SceneController::openCurtain()
{
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    // The fade-in ends after this method has returned, possibly after the controller is gone.
    rt::WeakRef<SceneController> self(this);
    loading_->startFadeIn([self] {
        if (auto* c = self.get())
            c->loadingFinishedCallback();
    });
    if (auto* s = rt::Stage::current())
        s->removeFrameHandler(fpsHandler_);
    // Zero lets the next sceneChange register the handler again.
    fpsHandler_ = 0;
    if (onBeforeSceneStart)
        onBeforeSceneStart();
    // Set before _start, so a toScene called from inside it treats the scene as started and gives
    // it _remove.
    is_start = true;
    if (auto* s = currentScene()) {
        s->_start();
        if (main_.onSceneStart && targetClass)
            main_.onSceneStart(*targetClass);
    }
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
}

void SceneController::loadingFinishedCallback()
{
    if (adverts_)
        adverts_->unHideAllAds();
}

void SceneController::_chudan()
{
    if (!is_start)
        return;
    // Remembers which scene was suspended, so that _active resumes only that one and not a scene
    // that took its place meanwhile.
    chudanScene = targetScene;
    if (auto* s = currentScene())
        s->_chudan();
}

void SceneController::_active()
{
    if (!is_start)
        return;
    auto* cur = targetScene.get();
    if (cur && cur == chudanScene.get())
        if (auto* s = asScene(cur))
            s->_active();
}
