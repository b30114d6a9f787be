/*
 * Turns two fixed tables into the engine's registered sounds and answers the start-up, settings
 * and app-pause calls. The constructor walks both tables and hands each row to MySoundManager
 * under the decimal text of its id, the name that later play and stop calls have to use. The
 * on/off switches are read from the SoundSettings store, while a pause of the app bypasses the
 * engine and acts on the audio device directly.
 */
#include "sound/SoundMaster.h"

#include "platform/audio/AudioDevice.h"
#include "sound/SOUND_ID.h"
#include "sound/assets/SynthSoundLibrary.h"

#include <string>

using S = SOUND_ID;
using M = MySoundManager;

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// last column is the start offset in ms: the 700 of BGM_TITLE, 80 of BGM_KIWAMI and 240 of
// BGM_END2 equal the lead-ins that MusicSynth puts before those loops, so change both places
// together.
const std::vector<SoundMaster::Entry>& SoundMaster::musicTable()
{
    static const std::vector<Entry> t = {
        {S::BGM_MAIN, "BGM_MAIN", M::VOLME_100, 0},     {S::BGM_FEVER, "BGM_FEVER", M::VOLME_100, 0},
        {S::BGM_TITLE, "BGM_TITLE", M::VOLME_70, 700},  {S::BGM_END, "BGM_END", M::VOLME_100, 0},
        {S::BGM_KIWAMI, "BGM_KIWAMI", M::VOLME_100, 80}, {S::BGM_END2, "BGM_END2", M::VOLME_150, 240},
        {S::BGM_TAIRYO, "BGM_TAIRYO", M::VOLME_100, 0},
    };
    return t;
}

// Each asset text is also a recipe name in EffectSynth, which finds it by exact spelling.
// SYSTEM_GOMI1 is the one row with an offset: 200 ms, where the main part of its recipe sets in.
const std::vector<SoundMaster::Entry>& SoundMaster::effectTable()
{
    static const std::vector<Entry> t = {
        {S::SYSTEM_BUTTON, "SYSTEM_BUTTON", M::VOLME_150, 0},
        {S::SYSTEM_GETCOIN, "SYSTEM_GETCOIN", M::VOLME_30, 0},
        {S::SYSTEM_GETCOIN2, "SYSTEM_GETCOIN2", M::VOLME_50, 0},
        {S::SYSTEM_MERGE, "SYSTEM_MERGE", M::VOLME_100, 0},
        {S::SYSTEM_PURCHASE, "SYSTEM_PURCHASE", M::VOLME_100, 0},
        {S::SYSTEM_PUT, "SYSTEM_PUT", M::VOLME_100, 0},
        {S::SYSTEM_BEEP, "SYSTEM_BEEP", M::VOLME_100, 0},
        {S::SYSTEM_PICKUP, "SYSTEM_PICKUP", M::VOLME_70, 0},
        {S::SYSTEM_LVUP, "SYSTEM_LVUP", M::VOLME_100, 0},
        {S::SYSTEM_GACHA_PON, "SYSTEM_GACHA_PON", M::VOLME_150, 0},
        {S::SYSTEM_GACHA_HANDLE, "SYSTEM_GACHA_HANDLE", M::VOLME_150, 0},
        {S::SYSTEM_GACHA_EXTRACT, "SYSTEM_GACHA_EXTRACT", M::VOLME_150, 0},
        {S::SYSTEM_PUT_PLATE, "SYSTEM_PUT_PLATE", M::VOLME_100, 0},
        {S::SYSTEM_PUT_PLATE2, "SYSTEM_PUT_PLATE2", M::VOLME_100, 0},
        {S::SYSTEM_GOMI, "SYSTEM_GOMI", M::VOLME_50, 0},
        {S::SYSTEM_GOMI1, "SYSTEM_GOMI1", M::VOLME_150, 200},
        {S::SYSTEM_GOMI2, "SYSTEM_GOMI2", M::VOLME_100, 0},
        {S::SYSTEM_FALL_SHARI, "SYSTEM_FALL_SHARI", M::VOLME_70, 0},
        {S::SYSTEM_NOTICE_FEVER, "SYSTEM_NOTICE_FEVER", M::VOLME_100, 0},
        {S::SYSTEM_NOTICE_ACHIEVEMENT, "SYSTEM_NOTICE_ACHIEVEMENT", M::VOLME_150, 0},
        {S::SYSTEM_GET_TICKET, "SYSTEM_GET_TICKET", M::VOLME_150, 0},
        {S::SYSTEM_USE_TICKET, "SYSTEM_USE_TICKET", M::VOLME_100, 0},
        {S::SYSTEM_QUIZ_CORRECT, "SYSTEM_QUIZ_CORRECT", M::VOLME_100, 0},
        {S::SYSTEM_QUIZ_CLEAR, "SYSTEM_QUIZ_CLEAR", M::VOLME_100, 0},
        {S::EFFECT_SHINE, "EFFECT_SHINE", M::VOLME_100, 0},
        {S::EFFECT_FADE, "EFFECT_FADE", M::VOLME_100, 0},
        {S::EFFECT_KACHI, "EFFECT_KACHI", M::VOLME_100, 0},
        {S::EFFECT_JUMP, "EFFECT_JUMP", M::VOLME_100, 0},
        {S::EFFECT_WAVE, "EFFECT_WAVE", M::VOLME_100, 0},
        {S::EFFECT_UCHIWA, "EFFECT_UCHIWA", M::VOLME_130, 0},
        {S::EFFECT_FAIL, "EFFECT_FAIL", M::VOLME_100, 0},
        {S::EFFECT_NOTICE, "EFFECT_NOTICE", M::VOLME_150, 0},
        {S::EFFECT_OVERREV, "EFFECT_OVERREV", M::VOLME_100, 0},
        {S::EFFECT_SPEEDUP, "EFFECT_SPEEDUP", M::VOLME_100, 0},
        {S::EFFECT_RAREPLATE, "EFFECT_RAREPLATE", M::VOLME_100, 0},
        {S::EFFECT_FALLBOM, "EFFECT_FALLBOM", M::VOLME_100, 0},
        {S::EFFECT_PI, "EFFECT_PI", M::VOLME_100, 0},
        {S::EFFECT_MOVE, "EFFECT_MOVE", M::VOLME_100, 0},
        {S::EFFECT_FIRE1, "EFFECT_FIRE1", M::VOLME_250, 0},
        {S::EFFECT_FIRE2, "EFFECT_FIRE2", M::VOLME_100, 0},
        {S::EFFECT_BURST, "EFFECT_BURST", M::VOLME_70, 0},
        {S::EFFECT_KYOZETSU, "EFFECT_KYOZETSU", M::VOLME_100, 0},
    };
    return t;
}

SoundMaster::SoundMaster(rt::AudioDevice* device, std::shared_ptr<SoundLibrary> library, SoundSettings settings_)
    : settings(std::move(settings_)), device_(device)
{
    // Has to come before the two uses below, so that neither the engine nor library_ gets a null
    // library.
    if (!library)
        library = std::make_shared<SynthSoundLibrary>();
    // Copied before the move on the next line empties `library`; the engine and the catalogue then
    // share one object.
    library_ = library;
    sm = std::make_unique<MySoundManager>(device, std::move(library));
    for (const Entry& e : effectTable()) {
        std::string name = std::to_string(e.id);
        // These two are registered as five separate sounds, the id followed by _0 to _4, and not
        // under the bare id. SoundMaster_capsule::playSE() builds the same names, so its counters
        // must wrap at COPIES.
        if (e.id == S::EFFECT_KACHI || e.id == S::EFFECT_JUMP) {
            for (int i = 0; i < COPIES; ++i)
                sm->addSE(name + "_" + std::to_string(i), e.asset, e.startMs, SE_LOOPS, e.volume);
        } else {
            sm->addSE(name, e.asset, e.startMs, SE_LOOPS, e.volume);
        }
    }
    for (const Entry& e : musicTable())
        sm->addBGM(std::to_string(e.id), e.asset, e.startMs, BGM_LOOPS, e.volume);
}

void SoundMaster::muteSet()
{
    // Sets both switches from the one key and writes no key itself, so `seNg` and `bgmNg` still
    // hold their own values for the next applyStartSwitches().
    if (settings.get("soundNg") == 1) {
        volOffBGM();
        volOffSE();
    } else {
        volOnBGM();
        volOnSE();
    }
}

void SoundMaster::applyStartSwitches()
{
    // With `soundNg` at 1 on the first start, both new keys become 1 and the code below turns
    // music and effects off. Later starts find `ini2` at 1 and leave the two separate choices
    // alone.
    if (settings.get("ini2") == 0) {
        settings.set("ini2", 1);
        std::int32_t ng = settings.get("soundNg");
        settings.set("seNg", ng);
        settings.set("bgmNg", ng);
    }
    // Read after the copy above, so that a first start already acts on the copied values.
    std::int32_t se = settings.get("seNg");
    if (se == 0)
        volOnSE();
    else if (se == 1)
        volOffSE();
    std::int32_t bgm = settings.get("bgmNg");
    if (bgm == 0)
        volOnBGM();
    else if (bgm == 1)
        volOffBGM();
}

void SoundMaster::prepareAssets()
{
    // The background step belongs to the synthesising library; with another one the cast gives
    // null and nothing is prepared.
    auto* synth = dynamic_cast<SynthSoundLibrary*>(library_.get());
    if (!synth)
        return;
    // The tracks first: they take the longest to make, the effects are quick at first play.
    std::vector<std::string> assets;
    for (const Entry& e : musicTable())
        assets.emplace_back(e.asset);
    for (const Entry& e : effectTable())
        assets.emplace_back(e.asset);
    // The list owns its strings and is handed over whole, so the worker does not depend on locals
    // of this function.
    synth->prepareInBackground(std::move(assets));
}

void SoundMaster::stopAllOutput()
{
    if (device_)
        device_->pauseOutput();
}

void SoundMaster::startAllOutput()
{
    if (device_)
        device_->resumeOutput();
}
