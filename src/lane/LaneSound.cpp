/*
 * Looks up the sound capsule anew on each call and silently drops the request when there is no
 * Main instance or no capsule.
 */
#include "lane/LaneSound.h"

#include "shell/Main.h"
#include "sound/SoundMaster_capsule.h"

namespace LaneSound {
namespace {
SoundMaster_capsule* capsule()
{
    Main* m = Main::getInstance();
    return m ? m->soundMaster_capsule : nullptr;
}
} // namespace

void playSE(int32_t id)
{
    if (SoundMaster_capsule* c = capsule())
        c->playSE(id);
}

void stopSE(int32_t id)
{
    if (SoundMaster_capsule* c = capsule())
        c->stopSE(id);
}

} // namespace LaneSound
