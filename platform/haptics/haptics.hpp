#pragma once
// The phone's haptics: preset vibrations behind one global switch.
//
// Game code plays presets through Platform::Haptics::Play; the switch (the
// player's vibration setting) silences every preset while it is off. The
// stand-in records each vibration it would make ("Play" with the preset's
// name) and each change of the switch ("SetEnabled"); a silenced preset and
// the None preset leave no "Play" entry. The switch starts as
// "platform/haptics.json" says ({"enabled": true} by default).

#include <cstdint>
#include <string_view>

#include "engine/type_builder.hpp"

namespace Platform::Haptics {

inline constexpr std::string_view ClientName = "Haptics";

// In this order; content names them.
enum class HapticPreset : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
ENGINE_ENUM_TYPE(HapticPreset)

std::string_view PresetName(HapticPreset preset);

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Play(HapticPreset preset) = 0;
  virtual bool enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// Through the client; nothing happens when the platform has none.
void Play(HapticPreset preset);
bool HapticsEnabled();
void SetHapticsEnabled(bool enabled);

}  // namespace Platform::Haptics
