#pragma once

// What the shell asks of the sound: the lifecycle holds the music and the effects while the app is
// away and pauses the output itself, the reboot stops them, and a change of scene stops every
// sound that is not playing. The sound catalogue implements it; the start-up hands it to the
// application object.
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void chudanBGM() = 0;
    virtual void chudanSEAll() = 0;
    virtual void rePlayBGM() = 0;
    virtual void rePlaySEAll() = 0;
    virtual void stopBGM() = 0;
    virtual void stopSEAll() = 0;
    // The platform's whole sound output: a device pause while the app is away.
    virtual void stopAllOutput() = 0;
    virtual void startAllOutput() = 0;
    virtual void no_play_del_all() = 0;
};
