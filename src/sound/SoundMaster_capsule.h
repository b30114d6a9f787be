#pragma once
#include <cstdint>
#include <functional>

class SoundMaster;

// The one way game code plays sound: by SOUND_ID number. The two rapid-fire effects rotate over
// their five copies so that quick repeats overlap instead of cutting each other off.
class SoundMaster_capsule {
public:
    static constexpr std::int32_t KACHI_COUNT_NUM = 5;
    static constexpr std::int32_t JUMP_COUNT_NUM = 5;

    // Null takes the catalogue of the application object. The first one built is the instance.
    explicit SoundMaster_capsule(SoundMaster* catalogue = nullptr);
    ~SoundMaster_capsule();
    SoundMaster_capsule(const SoundMaster_capsule&) = delete;
    SoundMaster_capsule& operator=(const SoundMaster_capsule&) = delete;

    // The recorded instance, built on the application object's catalogue when there is none.
    static SoundMaster_capsule* getInstance();

    // Hears every effect and music request before it is played, whether or not it can sound
    // (tests listen in). One listener for the process; an empty one stops listening.
    enum class Kind { SE, BGM };
    using Listener = std::function<void(Kind kind, std::int32_t id, double msec)>;
    static void setListener(Listener l);

    void playSE(std::int32_t id);
    void stopSE(std::int32_t id);
    // 0 ms changes the music at once; otherwise it fades in from silence (out to the end).
    void playFadeBGM(std::int32_t id, double msec = 0);
    void stopFadeBGM(double msec = 0);

    void stopSEAll();
    void chudanBGM();
    void rePlayBGM();
    void volOffBGM();
    void volOnBGM();

    std::int32_t kachiCount() const { return kachiCount_; }
    std::int32_t jumpCount() const { return jumpCount_; }

private:
    SoundMaster* soundMaster_;
    std::int32_t kachiCount_ = 0;
    std::int32_t jumpCount_ = 0;
};
