#pragma once
#include <cstdint>
#include <functional>

// The effect ids the pieces play (SOUND_ID numbers) and the one place their sound calls go
// through: the application's SoundMaster_capsule when there is one. Tests listen in.
namespace PieceSound {

constexpr int32_t SYSTEM_BUTTON = 11;
constexpr int32_t SYSTEM_MERGE = 14;
constexpr int32_t SYSTEM_PUT_PLATE = 23;
constexpr int32_t EFFECT_UCHIWA = 40;

using Listener = std::function<void(int32_t id)>;
void setListener(Listener l);
void playSE(int32_t id);

} // namespace PieceSound
