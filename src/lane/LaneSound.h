#pragma once
#include <cstdint>
#include <functional>

// The effect ids the lane, board and bin play (SOUND_ID numbers), and the one place their
// sound calls go through: the application's SoundMaster_capsule when there is one. Tests listen
// in with setListener.
namespace LaneSound {

constexpr int32_t SYSTEM_BUTTON = 11;
constexpr int32_t SYSTEM_GETCOIN2 = 13;
constexpr int32_t SYSTEM_MERGE = 14;
constexpr int32_t SYSTEM_PUT = 16;
constexpr int32_t SYSTEM_PICKUP = 18;
constexpr int32_t SYSTEM_PUT_PLATE = 23;
constexpr int32_t SYSTEM_GOMI = 25;
constexpr int32_t SYSTEM_GOMI1 = 26;
constexpr int32_t SYSTEM_GOMI2 = 27;
constexpr int32_t SYSTEM_FALL_SHARI = 28;
constexpr int32_t EFFECT_SHINE = 35;
constexpr int32_t EFFECT_KACHI = 37;
constexpr int32_t EFFECT_JUMP = 38;
constexpr int32_t EFFECT_FAIL = 41;
constexpr int32_t EFFECT_OVERREV = 43;
constexpr int32_t EFFECT_SPEEDUP = 44;
constexpr int32_t EFFECT_PI = 47;
constexpr int32_t EFFECT_MOVE = 48;

// (id, true) for a play, (id, false) for a stop.
using Listener = std::function<void(int32_t id, bool play)>;
void setListener(Listener l);

void playSE(int32_t id);
void stopSE(int32_t id);

} // namespace LaneSound
