#pragma once

class Main;

// Records the application object for sound code that needs it; nothing plays through it.
class SoundDG {
public:
    static void regist(Main* app);
    static Main* app();
};
