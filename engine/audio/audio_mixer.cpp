/*
 * Registers the mixer types with their authored fields and looks up exposed parameters by name.
 * Setting and getting scan the same list from the front, so if a name occurs twice both use the
 * first entry. A set overwrites the authored start value in place, with no separate copy to
 * restore it from.
 */
#include "engine/audio/audio_mixer.hpp"

namespace Engine {

ENGINE_REGISTER(AudioMixerParameter, "Engine.AudioMixerParameter", "Engine",
                .Field("name", &AudioMixerParameter::name)
                .Field("value", &AudioMixerParameter::value))
ENGINE_REGISTER(AudioMixer, "Engine.AudioMixer", "Engine", .Field("exposedParameters", &AudioMixer::exposedParameters))
ENGINE_REGISTER(AudioMixerGroup, "Engine.AudioMixerGroup", "Engine", .Field("mixer", &AudioMixerGroup::mixer))

bool AudioMixer::SetFloat(std::string_view name, float value) {
  for (auto& p : exposedParameters)
    if (p.name == name) {
      // Stored as given, without clamping to a range.
      p.value = value;
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  for (const auto& p : exposedParameters)
    if (p.name == name) {
      value = p.value;
      return true;
    }
  return false;
}

std::string AudioMixerGroup::ToString() const { return name() + " (" + GetType().fullName + ")"; }

}  // namespace Engine
