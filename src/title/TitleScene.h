#pragma once
#include "shell/SceneClass.h"
#include "title/OuterScene.h"

#include <cstdint>
#include <memory>

namespace rt {
class TextField;
}
class KisekaePanel;
class PopUpManager;
class UniversePanel;

// The first scene of every run and the hub of the game: one of three designs (a tuna picture,
// the plating toy, the universe panel of past final clears), a logo for the game mode, and the
// buttons to the main game, the quiz, the final mode, the design switch, the share sheet, the
// social account and the legal pages. Its start decides the title's adverts.
class TitleScene : public OuterScene {
public:
    static constexpr int32_t DESIGN_ADD_SUSHINO_KISEKAE = 15;
    static constexpr uint32_t DESIGN_TYPE_MAGURO = 0;
    static constexpr uint32_t DESIGN_TYPE_KISEKAE = 1;
    static constexpr uint32_t DESIGN_TYPE_UNIVERSE = 2;
    // The plating toy makes room: the start and mode buttons go down, the logos up.
    static constexpr double KISEKAE_BUTTONS_DOWN = 120;
    static constexpr double KISEKAE_LOGOS_UP = 60;

    TitleScene();
    ~TitleScene() override;
    static const SceneClass& sceneClass();

    void _start() override;
    void play_loop() override;
    void _remove() override;

    // True on iOS 14.5 or later; an error on the way counts as false.
    static bool isOverIOS14_5();
    // The design the switch goes to: 0, 1, 2 after a final clear, else 0, 1 (2 stays 2).
    static uint32_t nextDesign(uint32_t design, int32_t kiwamiClearCnt);
    // The design a scene shows for the saved one: a universe design needs a final clear.
    static uint32_t shownDesign(uint32_t savedDesign, int32_t kiwamiClearCnt);

    uint32_t designType = DESIGN_TYPE_MAGURO;
    bool tapFlg = false;
    bool lineAtBtnFlg = false;
    bool shareBtnFlg = false;
    bool ppBtnFlg = false;
    bool kiwamiStartBtnFlg = false;
    bool kirikaeBtnFlg = false;
    bool privacyPolicyButtonFlg = false;
    bool termsOfUseButtonFlg = false;
    bool contactButtonFlg = false;

    PopUpManager& popupManager() const { return *popupManager_; }
    bool canMouseEvent() const;

    rt::MovieClip* tap_mc = nullptr;
    rt::DisplayObject* kirikae_btn = nullptr;
    rt::DisplayObject* privacyPolicyButton = nullptr;
    rt::DisplayObject* termsOfUseButton = nullptr;
    rt::DisplayObject* contactButton = nullptr;
    rt::DisplayObject* lineAt_btn = nullptr;
    rt::DisplayObject* pp_btn = nullptr;
    rt::DisplayObjectContainer* quiz_btn = nullptr;
    rt::TextField* quiz_text = nullptr;
    rt::MovieClip* quiz_info_mark = nullptr;
    rt::DisplayObject* kiwamiStart_btn = nullptr;
    rt::DisplayObject* share_btn = nullptr;
    rt::DisplayObject* logo_type_normal = nullptr;
    rt::DisplayObject* logo_type_noren = nullptr;
    rt::MovieClip* logo_type_universe = nullptr;
    rt::DisplayObject* design_type_maguro = nullptr;
    KisekaePanel* design_type_kisekae = nullptr;
    UniversePanel* design_type_universe = nullptr;

private:
    void flagButton(rt::DisplayObject& button, bool& flag, const char* eventType, double scale);
    void showDesign();
    void showLogo();
    void showQuizButton();
    void consentOrBanner();
    void onQuizBtn();

    std::unique_ptr<PopUpManager> popupManager_;
};
