/*
 * Keeps one unowned pointer to the application object, null until regist() runs.
 */
#include "sound/SoundDG.h"

namespace {
Main* g_app = nullptr;
}

void SoundDG::regist(Main* app) { g_app = app; }
Main* SoundDG::app() { return g_app; }
