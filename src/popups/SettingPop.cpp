/*
 * Lets the player change sound, music, bin and background, and keeps each choice in its own place.
 * The sound switches write to the app-wide store and flush at once, while track, bin and
 * background go into States as they are chosen and are saved by _close. _init records the bin and
 * background in use, and _close compares them with the current ones to decide whether to count a
 * change and rebuild the scene. Each _open redraws the switches, bins and background row from the
 * stored values.
 */
#include "popups/SettingPop.h"

#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/PopPicture.h"
#include "save/DataIkouPop.h"
#include "save/MySqlLite.h"
#include "shell/BitmapDataMaster.h"
#include "shell/IntConv.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "shell/Tab.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>

namespace {
constexpr double HAIKEI_ICON_SCALE = 1;
constexpr double LOCKED_SUSHI_SCALE = 0.6;
} // namespace

// playTrack treats a number outside 0 to 6 differently: it clears the title and starts nothing.
std::int32_t SettingPop::bgmIdOf(std::int32_t settingBgmNo)
{
    if (settingBgmNo < 0 || settingBgmNo >= BGM_NUM)
        return BGM_IDs[BGM_MAIN];
    return BGM_IDs[static_cast<std::size_t>(settingBgmNo)];
}

SettingPop::SettingPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "SettingPop"), seBtn_(part<rt::MovieClip>("_in.se_btn")),
      bgmBtn_(part<rt::MovieClip>("_in.bgm_btn"))
{
    std::vector<rt::DisplayObject*> gomiToggles, haikeiToggles;
    for (std::int32_t i = 0; i < GOMIBAKO_NUM; ++i) {
        skins_[i] = &part<rt::MovieClip>("_in.skin" + std::to_string(i));
        gomiToggles.push_back(&part("_in.gomiToguru" + std::to_string(i)));
    }
    for (std::int32_t i = 0; i < HAIKEI_NUM; ++i) {
        icons_[i] = &part<rt::DisplayObjectContainer>("_in.haikei_icon" + std::to_string(i));
        haikeiToggles_[i] = &part("_in.haikeiToguru" + std::to_string(i));
        haikeiToggles.push_back(haikeiToggles_[i]);
    }
    // The row's middle and pitch come from the layout: icon 2 is the centre of the five, and icons
    // 0 and 1 give the spacing. layoutHaikeiRow moves the icons, so both must be read before it
    // first runs.
    iconCentre_ = toInt32(icons_[2]->x);
    iconSpacing_ = toInt32(icons_[1]->x - icons_[0]->x);
    gomibakoTab_ = std::make_unique<Tab>(myClickManager, gomiToggles);
    haikeiTab_ = std::make_unique<Tab>(myClickManager, haikeiToggles);
    if (stm) {
        const States& s = stm->states();
        bgmReleaseFlg_[BGM_END] = s.endDispFlg() > 0 ? 1 : 0;
        // One count unlocks two tracks, BGM_KIWAMI and BGM_END2.
        bgmReleaseFlg_[BGM_KIWAMI] = bgmReleaseFlg_[BGM_END2] = s.kiwamiClearCnt() > 0 ? 1 : 0;
        bgmReleaseFlg_[BGM_TAIRYO] = s.log_tairyousaiCnt() > 0 ? 1 : 0;
    }
}

// Defined here because deleting the tabs needs the complete Tab type, which the header only
// declares.
SettingPop::~SettingPop() = default;

void SettingPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.dataikou_btn"), dataikouBtnFlg_);
    pressButton(seBtn_, [this] { pressSwitch("seNg", seBtn_, true); });
    pressButton(bgmBtn_, [this] { pressSwitch("bgmNg", bgmBtn_, false); });
    pressButton(part("_in.bgm_left_btn"), [this] { stepTrack(-1); });
    pressButton(part("_in.bgm_right_btn"), [this] { stepTrack(1); });
    // These are the values _close compares with, so they are taken before the player can choose
    // anything.
    if (stm) {
        prevGomibakoNo_ = stm->states().settingGomibakoNo();
        prevHaikeiNo_ = stm->states().settingHaikeiNo();
    }
    gomibakoTab_->_init(1, 2, prevGomibakoNo_);
    haikeiTab_->_init(1, 2, prevHaikeiNo_);
    // Only now: the tabs' own first selection above is not a choice of the player's.
    gomibakoTab_->addEventListener(gomibakoTab_->EVENT_UPDATE, [this](rt::Event&) { onGomibakoTab(); }, *this);
    haikeiTab_->addEventListener(haikeiTab_->EVENT_UPDATE, [this](rt::Event&) { onHaikeiTab(); }, *this);
}

void SettingPop::_remove()
{
    gomibakoTab_->_remove();
    haikeiTab_->_remove();
    GamePop::_remove();
}

void SettingPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    gomibakoTab_->_active();
    haikeiTab_->_active();
    playTrack();
    drawSwitches();
    drawSkins();
    // Must come before layoutHaikeiRow, which draws from the level this may just have raised.
    releaseHaikei();
    layoutHaikeiRow();
}

void SettingPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    GamePop::_close(slideEndX, slideEndY);
    gomibakoTab_->_deactive();
    haikeiTab_->_deactive();
    if (!stm)
        return;
    States& s = stm->states();
    // Only the final choice counts: going from bin 0 to bin 1 and back before closing is no
    // change.
    bool gomiChanged = s.settingGomibakoNo() != prevGomibakoNo_;
    bool haikeiChanged = s.settingHaikeiNo() != prevHaikeiNo_;
    if (gomiChanged)
        s.log_settingGomibakoCnt(s.log_settingGomibakoCnt() + 1);
    if (haikeiChanged)
        s.log_settingHaikeiCnt(s.log_settingHaikeiCnt() + 1);
    // Saved even when neither look changed, because stepTrack alters the track in States without
    // saving it.
    stm->save();
    // The bin and the background are part of how the scene is built: build it anew.
    if ((gomiChanged || haikeiChanged) && main && main->sceneController)
        if (const SceneClass* scene = main->sceneController->currentClass())
            main->sceneController->toScene(*scene);
}

void SettingPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(dataikouBtnFlg_)) {
        DataIkouPop::show();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

// A missing store or key reads as 0, which the switches take as sound on.
std::int32_t SettingPop::storeInt(const char* key) const
{
    MySqlLite* so = main ? main->so : nullptr;
    if (!so)
        return 0;
    auto it = so->data.find(key);
    return it == so->data.end() ? 0 : it->second.toInt();
}

void SettingPop::pressSwitch(const char* key, rt::MovieClip& sw, bool effects)
{
    MySqlLite* so = main ? main->so : nullptr;
    SoundMaster* sound = main ? main->soundMaster : nullptr;
    // The stored value means "off": at 0 or missing, a press writes 1, silences the sound and
    // shows FRAME_OFF, and the next press writes 0 and brings it back. The key and the effects
    // argument must name the same kind of sound, since one picks the entry and the other the
    // volume calls.
    bool turnOff = storeInt(key) == 0;
    if (so) {
        so->data[key] = SaveValue(turnOff ? 1 : 0);
        so->flush();
    }
    if (sound) {
        if (effects)
            turnOff ? sound->volOffSE() : sound->volOnSE();
        else
            turnOff ? sound->volOffBGM() : sound->volOnBGM();
    }
    if (turnOff && stm)
        ++stm->soundOffCnt;
    sw.gotoAndStop(turnOff ? "FRAME_OFF" : "FRAME_ON");
    // After the switch: the click is heard only when effects come on.
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

void SettingPop::stepTrack(std::int32_t direction)
{
    if (!stm)
        return;
    States& s = stm->states();
    // The clamp brings a saved number outside the range to the nearest end, so the lookups below
    // stay in bounds. Adding BGM_NUM keeps a step left from 0 positive: (0 - 1 + 7) % 7 = 6. With
    // only tracks 0 to 2 unlocked, 6, 5, 4 and 3 are then passed over and 2 is chosen.
    std::int32_t i = std::clamp(s.settingBgmNo(), 0, BGM_NUM - 1);
    // Tracks 0 to 2 are always unlocked, so this ends.
    do
        i = (i + direction + BGM_NUM) % BGM_NUM;
    while (bgmReleaseFlg_[static_cast<std::size_t>(i)] == 0);
    s.settingBgmNo(i);
    playTrack();
}

void SettingPop::playTrack()
{
    // Runs on opening as well as after a step; without a StatesManager it plays the main track.
    std::int32_t no = stm ? stm->states().settingBgmNo() : BGM_MAIN;
    auto& title = part<rt::TextField>("_in.bgmTitle_text");
    if (no < 0 || no >= BGM_NUM) {
        title.setText("");
        return;
    }
    if (soundMaster_capsule)
        soundMaster_capsule->playFadeBGM(BGM_IDs[static_cast<std::size_t>(no)], BGM_FADE_MSEC);
    title.setText(BGM_TITLES[static_cast<std::size_t>(no)]);
}

void SettingPop::drawSwitches()
{
    seBtn_.gotoAndStop(storeInt("seNg") == 1 ? "FRAME_OFF" : "FRAME_ON");
    bgmBtn_.gotoAndStop(storeInt("bgmNg") == 1 ? "FRAME_OFF" : "FRAME_ON");
}

void SettingPop::drawSkins()
{
    std::int32_t chosen = stm ? stm->states().settingGomibakoNo() : 0;
    for (std::int32_t i = 0; i < GOMIBAKO_NUM; ++i) {
        // Every bin is first put back to frame 1, which stops the one chosen before; only the
        // current choice then plays.
        skins_[i]->gotoAndStop(1);
        if (i == chosen)
            skins_[i]->gotoAndPlay(2);
    }
}

void SettingPop::releaseHaikei()
{
    if (!stm)
        return;
    States& s = stm->states();
    // Searching from the top down to just above the stored level finds the highest background
    // reached, and never lowers the level. At level 0 with newest sushi 55, backgrounds 4 (83) and
    // 3 (64) are out of reach, but 2 needs only 50, so the level becomes 2. When nothing new is
    // reached, nothing is saved.
    for (std::int32_t i = HAIKEI_NUM - 1; i > s.settingHaikeiReleaseLv(); --i) {
        if (HAIKEI_RELEASE_LV_ARRAY[static_cast<std::size_t>(i)] <= s.newestSushiNo()) {
            s.settingHaikeiReleaseLv(i);
            stm->save();
            break;
        }
    }
}

void SettingPop::layoutHaikeiRow()
{
    // r is the highest unlocked index and n the number of icons shown: the unlocked ones and the
    // next locked one, if there is one. r = 1 shows 3 icons, r = 4 all 5.
    std::int32_t r = std::clamp(stm ? stm->states().settingHaikeiReleaseLv() : 0, 0, HAIKEI_NUM - 1);
    std::int32_t n = std::min(r + 2, HAIKEI_NUM);
    // All are hidden first, so icons past n, and the toggle of the locked one, stay out of sight.
    for (std::int32_t i = 0; i < HAIKEI_NUM; ++i) {
        icons_[i]->visible = false;
        haikeiToggles_[i]->visible = false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        rt::DisplayObjectContainer& icon = *icons_[i];
        // Keeps the visible icons centred as their number grows. With centre 300 and spacing 100,
        // three icons stand at 200, 300 and 400, and four at 150, 250, 350 and 450. Dividing by
        // 2.0 keeps a half until toInt32 takes the whole sum.
        double x = toInt32(iconCentre_ - iconSpacing_ * (n - 1) / 2.0 + iconSpacing_ * i);
        icon.x = x;
        haikeiToggles_[i]->x = x;
        icon.visible = true;
        auto& picture = rt::child<rt::DisplayObjectContainer>(icon, "_in");
        auto& sushi = rt::child<rt::DisplayObjectContainer>(icon, "sushi_mc");
        auto& number = rt::child<rt::TextField>(icon, "sushiNo_text");
        sushi.visible = false;
        number.visible = false;
        if (i <= r) {
            haikeiToggles_[i]->visible = true;
            picture.visible = true;
            PopPicture::put(picture, bitmapDataMaster ? bitmapDataMaster->getHaikeiIconBd(i) : nullptr, HAIKEI_ICON_SCALE);
        } else {
            // The next locked background shows the sushi that unlocks it, and cannot be chosen.
            std::int32_t unlockNo = HAIKEI_RELEASE_LV_ARRAY[static_cast<std::size_t>(i)];
            picture.visible = false;
            sushi.visible = true;
            number.visible = true;
            PopPicture::put(sushi, bitmapDataMaster ? bitmapDataMaster->getSushiBd(unlockNo) : nullptr, LOCKED_SUSHI_SCALE);
            number.setText(std::to_string(unlockNo));
        }
    }
}

void SettingPop::onGomibakoTab()
{
    // The state is set first, because drawSkins reads the choice from it.
    if (stm)
        stm->states().settingGomibakoNo(gomibakoTab_->activeBtnNo());
    drawSkins();
    playSE(SOUND_ID::SYSTEM_BUTTON);
}

void SettingPop::onHaikeiTab()
{
    // The row needs no new layout: it depends on the unlock level, not on the choice.
    if (stm)
        stm->states().settingHaikeiNo(haikeiTab_->activeBtnNo());
    playSE(SOUND_ID::SYSTEM_BUTTON);
}
