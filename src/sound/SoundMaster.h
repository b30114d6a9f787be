#pragma once

class MySoundManager;

// The sound catalogue as the shell drives it: the on/off switches and the pause, resume and stop
// of the whole app. Silent until the sound engine is wired in; every call is safe at any time.
class SoundMaster {
public:
    SoundMaster();
    ~SoundMaster();

    // The app-wide key soundNg: 1 switches music and effects off, anything else on.
    void muteSet(int soundNg);
    void volOnSE() { seOn_ = true; }
    void volOffSE() { seOn_ = false; }
    void volOnBGM() { bgmOn_ = true; }
    void volOffBGM() { bgmOn_ = false; }
    bool seOn() const { return seOn_; }
    bool bgmOn() const { return bgmOn_; }

    void chudanBGM() {}
    void chudanSEAll() {}
    void rePlayBGM() {}
    void rePlaySEAll() {}
    void stopBGM() {}
    void stopSEAll() {}
    // Every output at once (the device pause while the app is away).
    void stopAllOutput() {}
    // Releases what is not playing (every scene change).
    void no_play_del_all() {}

private:
    bool seOn_ = true;
    bool bgmOn_ = true;
};

// The game-facing sound calls, by SOUND_ID number.
class SoundMaster_capsule {
public:
    explicit SoundMaster_capsule(SoundMaster& sm) : sm_(sm) {}
    void playSE(int) {}
    void stopSE(int) {}
    void playFadeBGM(int, double = 0) {}
    void stopFadeBGM(double msec = 0);
    int fadeOutRequests() const { return fadeOuts_; }
    SoundMaster& master() { return sm_; }

private:
    SoundMaster& sm_;
    int fadeOuts_ = 0;
};
