#include "lane/LaneSound.h"

#include "shell/Main.h"
#include "sound/SoundMaster_capsule.h"

namespace LaneSound {
namespace {
Listener& listener()
{
    static Listener l;
    return l;
}
SoundMaster_capsule* capsule()
{
    Main* m = Main::getInstance();
    return m ? m->soundMaster_capsule : nullptr;
}
} // namespace

void setListener(Listener l) { listener() = std::move(l); }

void playSE(int32_t id)
{
    if (listener())
        listener()(id, true);
    if (SoundMaster_capsule* c = capsule())
        c->playSE(id);
}

void stopSE(int32_t id)
{
    if (listener())
        listener()(id, false);
    if (SoundMaster_capsule* c = capsule())
        c->stopSE(id);
}

} // namespace LaneSound
