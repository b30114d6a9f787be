#pragma once
#include "sound/SOUND_ID.h"

#include <cstdint>

// The effects the lane, board and bin play, and the one place their sound calls go through:
// the application's SoundMaster_capsule when there is one.
namespace LaneSound {

constexpr int32_t SYSTEM_BUTTON = SOUND_ID::SYSTEM_BUTTON;
constexpr int32_t SYSTEM_GETCOIN2 = SOUND_ID::SYSTEM_GETCOIN2;
constexpr int32_t SYSTEM_MERGE = SOUND_ID::SYSTEM_MERGE;
constexpr int32_t SYSTEM_PUT = SOUND_ID::SYSTEM_PUT;
constexpr int32_t SYSTEM_PICKUP = SOUND_ID::SYSTEM_PICKUP;
constexpr int32_t SYSTEM_PUT_PLATE = SOUND_ID::SYSTEM_PUT_PLATE;
constexpr int32_t SYSTEM_GOMI = SOUND_ID::SYSTEM_GOMI;
constexpr int32_t SYSTEM_GOMI1 = SOUND_ID::SYSTEM_GOMI1;
constexpr int32_t SYSTEM_GOMI2 = SOUND_ID::SYSTEM_GOMI2;
constexpr int32_t SYSTEM_FALL_SHARI = SOUND_ID::SYSTEM_FALL_SHARI;
constexpr int32_t EFFECT_SHINE = SOUND_ID::EFFECT_SHINE;
constexpr int32_t EFFECT_KACHI = SOUND_ID::EFFECT_KACHI;
constexpr int32_t EFFECT_JUMP = SOUND_ID::EFFECT_JUMP;
constexpr int32_t EFFECT_FAIL = SOUND_ID::EFFECT_FAIL;
constexpr int32_t EFFECT_OVERREV = SOUND_ID::EFFECT_OVERREV;
constexpr int32_t EFFECT_SPEEDUP = SOUND_ID::EFFECT_SPEEDUP;
constexpr int32_t EFFECT_PI = SOUND_ID::EFFECT_PI;
constexpr int32_t EFFECT_MOVE = SOUND_ID::EFFECT_MOVE;

void playSE(int32_t id);
void stopSE(int32_t id);

} // namespace LaneSound
