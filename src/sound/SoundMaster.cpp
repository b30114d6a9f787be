#include "sound/SoundMaster.h"

SoundMaster::SoundMaster() = default;
SoundMaster::~SoundMaster() = default;

void SoundMaster::muteSet(int soundNg)
{
    if (soundNg == 1) {
        volOffSE();
        volOffBGM();
    } else {
        volOnSE();
        volOnBGM();
    }
}

void SoundMaster_capsule::stopFadeBGM(double) { ++fadeOuts_; }
