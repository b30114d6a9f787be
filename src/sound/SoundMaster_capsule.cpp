/*
 * Gives the game one shared entry to the sound catalogue, which it does not own. A play request
 * goes to the listener first and then to the SoundMaster under the decimal text of the id; without
 * a catalogue it ends there quietly. The instance pointer and the listener are shared by the whole
 * process and have no lock.
 */
#include "sound/SoundMaster_capsule.h"

#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"

#include <memory>
#include <string>

namespace {
SoundMaster_capsule* g_instance = nullptr;
std::unique_ptr<SoundMaster_capsule> g_built;
SoundMaster_capsule::Listener g_listener;
} // namespace

void SoundMaster_capsule::setListener(Listener l) { g_listener = std::move(l); }

// The catalogue is looked up here and nowhere else, so the application object and its soundMaster
// must exist before a capsule is built without an argument. A null found now stays for the life of
// this object.
SoundMaster_capsule::SoundMaster_capsule(SoundMaster* catalogue) : soundMaster_(catalogue)
{
    if (!soundMaster_)
        if (Main* m = Main::getInstance())
            soundMaster_ = m->soundMaster;
    if (!g_instance)
        g_instance = this;
}

SoundMaster_capsule::~SoundMaster_capsule()
{
    // A second capsule is never recorded while the first lives, so its end must not clear the
    // pointer to the first.
    if (g_instance == this)
        g_instance = nullptr;
}

SoundMaster_capsule* SoundMaster_capsule::getInstance()
{
    // The constructor records the new object in g_instance, so nothing is assigned to it here;
    // g_built only owns it.
    if (!g_instance)
        g_built = std::make_unique<SoundMaster_capsule>();
    return g_instance;
}

void SoundMaster_capsule::playSE(std::int32_t id)
{
    if (g_listener)
        g_listener(Kind::SE, id, 0);
    if (!soundMaster_)
        return;
    std::string name = std::to_string(id);
    if (id == SOUND_ID::EFFECT_KACHI) {
        // Five calls in a row play copies 0 to 4, the sixth plays copy 0 again.
        name += "_" + std::to_string(kachiCount_);
        if (++kachiCount_ >= KACHI_COUNT_NUM)
            kachiCount_ = 0;
    } else if (id == SOUND_ID::EFFECT_JUMP) {
        name += "_" + std::to_string(jumpCount_);
        if (++jumpCount_ >= JUMP_COUNT_NUM)
            jumpCount_ = 0;
    }
    soundMaster_->playSE(name);
}

void SoundMaster_capsule::stopSE(std::int32_t id)
{
    if (soundMaster_)
        soundMaster_->stopSE(std::to_string(id));
}

void SoundMaster_capsule::playFadeBGM(std::int32_t id, double msec)
{
    if (g_listener)
        g_listener(Kind::BGM, id, msec);
    if (!soundMaster_)
        return;
    if (msec == 0)
        soundMaster_->playBGM(std::to_string(id));
    else
        soundMaster_->playFadeBGM(std::to_string(id), msec);
}

void SoundMaster_capsule::stopFadeBGM(double msec)
{
    if (!soundMaster_)
        return;
    if (msec == 0)
        soundMaster_->stopBGM();
    else
        soundMaster_->stopFadeBGM(msec);
}

void SoundMaster_capsule::stopSEAll()
{
    if (soundMaster_)
        soundMaster_->stopSEAll();
}

void SoundMaster_capsule::chudanBGM()
{
    if (soundMaster_)
        soundMaster_->chudanBGM();
}

void SoundMaster_capsule::rePlayBGM()
{
    if (soundMaster_)
        soundMaster_->rePlayBGM();
}

void SoundMaster_capsule::volOffBGM()
{
    if (soundMaster_)
        soundMaster_->volOffBGM();
}

void SoundMaster_capsule::volOnBGM()
{
    if (soundMaster_)
        soundMaster_->volOnBGM();
}
