/*
 * Reports each effect id to the listener, if one is set, and then plays it through the
 * application's sound master.
 */
#include "lane/pieces/PieceSound.h"

#include "shell/Main.h"
#include "sound/SoundMaster_capsule.h"

namespace PieceSound {
namespace {
Listener g_listener;
}

void setListener(Listener l) { g_listener = std::move(l); }

void playSE(int32_t id)
{
    if (g_listener)
        g_listener(id);
    if (Main* m = Main::getInstance(); m && m->soundMaster_capsule)
        m->soundMaster_capsule->playSE(id);
}

} // namespace PieceSound
