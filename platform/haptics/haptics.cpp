#include "platform/haptics/haptics.hpp"

#include <array>
#include <atomic>
#include <cstddef>

#include "platform/services/stand_in.hpp"

namespace Platform::Haptics {

ENGINE_REGISTER_ENUM(HapticPreset, "Platform.Haptics.HapticPreset", "Platform", {"Selection", 0}, {"Success", 1},
                     {"Warning", 2}, {"Failure", 3}, {"LightImpact", 4}, {"MediumImpact", 5}, {"HeavyImpact", 6},
                     {"RigidImpact", 7}, {"SoftImpact", 8}, {"None", 9})

std::string_view PresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
    case HapticPreset::None: return "None";
  }
  return "None";
}

namespace {
// The presets' values run from 0 to None.
constexpr std::size_t kPresets = static_cast<std::size_t>(HapticPreset::None) + 1;

// {"preset": name} of each preset, for the whole run: records point at them.
const std::array<nlohmann::ordered_json, kPresets>& PlayArgs() {
  static const std::array<nlohmann::ordered_json, kPresets> args = [] {
    std::array<nlohmann::ordered_json, kPresets> made;
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = {{"preset", PresetName(static_cast<HapticPreset>(static_cast<std::int32_t>(i)))}};
    return made;
  }();
  return args;
}

class HapticsStandIn final : public IHaptics, Services::StandIn {
 public:
  HapticsStandIn() : StandIn(std::string(ClientName), "haptics"), enabled_(Answer<bool>({"enabled"}, true)) {}

  void Play(HapticPreset preset) override {
    // A value outside the list (a cast from a bad number) vibrates nothing.
    const auto raw = static_cast<std::int32_t>(preset);
    if (!enabled_ || preset == HapticPreset::None || raw < 0 || static_cast<std::size_t>(raw) >= kPresets) return;
    // A vibration comes with a hit or a death, in a frame: the arguments
    // of each preset are made once.
    RecordShared("Play", PlayArgs()[static_cast<std::size_t>(raw)]);
  }
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override {
    enabled_ = enabled;
    Record("SetEnabled", {{"enabled", enabled}});
  }

 private:
  std::atomic<bool> enabled_;
};
}  // namespace

PLATFORM_STAND_IN(IHaptics, HapticsStandIn)

void Play(HapticPreset preset) {
  if (auto client = Services::Clients::Get<IHaptics>()) client->Play(preset);
}

bool HapticsEnabled() {
  auto client = Services::Clients::Get<IHaptics>();
  return client && client->enabled();
}

void SetHapticsEnabled(bool enabled) {
  if (auto client = Services::Clients::Get<IHaptics>()) client->SetEnabled(enabled);
}

}  // namespace Platform::Haptics
