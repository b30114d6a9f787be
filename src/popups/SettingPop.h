#pragma once
#include "popups/GamePop.h"
#include "sound/SOUND_ID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Tab;
namespace rt {
class MovieClip;
}

// The settings of the main game: sound effects and music on and off (at once, in the app-wide
// store), the main game's music among the unlocked tracks, one of three trash-bin looks and one
// of five backgrounds (game state, saved as the popup closes; a changed look or background
// rebuilds the scene), and the way to the save-transfer screens.
class SettingPop : public GamePop {
public:
    static constexpr std::int32_t BGM_MAIN = 0;
    static constexpr std::int32_t BGM_TITLE = 1;
    static constexpr std::int32_t BGM_FEVER = 2;
    static constexpr std::int32_t BGM_END = 3;
    static constexpr std::int32_t BGM_KIWAMI = 4;
    static constexpr std::int32_t BGM_END2 = 5;
    static constexpr std::int32_t BGM_TAIRYO = 6;
    static constexpr std::int32_t BGM_NUM = 7;
    // The tracks the main game plays as its music, by `States.settingBgmNo`.
    static constexpr std::array<std::int32_t, BGM_NUM> BGM_IDs{SOUND_ID::BGM_MAIN,  SOUND_ID::BGM_TITLE,
                                                               SOUND_ID::BGM_FEVER, SOUND_ID::BGM_END,
                                                               SOUND_ID::BGM_KIWAMI, SOUND_ID::BGM_END2,
                                                               SOUND_ID::BGM_TAIRYO};
    static inline const std::array<std::string, BGM_NUM> BGM_TITLES{
        "Immovable Cat", "Time", "The Earth", "none", "Cosmic", "Good Night", "Confrontation"};
    // The newest sushi that unlocks each background.
    static constexpr std::array<std::int32_t, 5> HAIKEI_RELEASE_LV_ARRAY{0, 36, 50, 64, 83};
    static constexpr std::int32_t GOMIBAKO_NUM = 3;
    static constexpr std::int32_t HAIKEI_NUM = 5;
    static constexpr double BGM_FADE_MSEC = 500;

    // The music of the setting, or the main track for a saved value out of range.
    static std::int32_t bgmIdOf(std::int32_t settingBgmNo);

    SettingPop(Main* main, rt::DisplayObjectContainer* scene);
    ~SettingPop() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    // Unlock marks of the seven tracks, read when the popup is built.
    const std::array<std::int32_t, BGM_NUM>& bgmReleaseFlg() const { return bgmReleaseFlg_; }

private:
    void pressSwitch(const char* key, rt::MovieClip& sw, bool effects);
    void stepTrack(std::int32_t direction);
    void playTrack();
    void drawSwitches();
    void drawSkins();
    void releaseHaikei();
    void layoutHaikeiRow();
    void onGomibakoTab();
    void onHaikeiTab();
    std::int32_t storeInt(const char* key) const;

    rt::MovieClip& seBtn_;
    rt::MovieClip& bgmBtn_;
    std::array<rt::MovieClip*, GOMIBAKO_NUM> skins_{};
    std::array<rt::DisplayObjectContainer*, HAIKEI_NUM> icons_{};
    std::array<rt::DisplayObject*, HAIKEI_NUM> haikeiToggles_{};
    std::unique_ptr<Tab> gomibakoTab_;
    std::unique_ptr<Tab> haikeiTab_;
    std::array<std::int32_t, BGM_NUM> bgmReleaseFlg_{1, 1, 1, 0, 0, 0, 0};
    std::int32_t prevGomibakoNo_ = 0;
    std::int32_t prevHaikeiNo_ = 0;
    std::int32_t iconCentre_ = 0;
    std::int32_t iconSpacing_ = 0;
    bool closeBtnFlg_ = false;
    bool dataikouBtnFlg_ = false;
};
