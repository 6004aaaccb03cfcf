#pragma once
// Mixers and their groups. A mixer keeps the values of its exposed float
// parameters; a group names one output of a mixer.

#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"

namespace Engine {

struct AudioMixerParameter {
  ENGINE_TYPE(AudioMixerParameter)
 public:
  std::string name;
  float value = 0.f;
};

class AudioMixer final : public Asset {
  ENGINE_OBJECT(AudioMixer, Asset)
 public:
  // False, and nothing set, when no parameter of that name is exposed.
  bool SetFloat(std::string_view name, float value);
  // False, and value untouched, when no parameter of that name is exposed.
  bool GetFloat(std::string_view name, float& value) const;

  // Authored: the exposed parameters with their start values.
  std::vector<AudioMixerParameter> exposedParameters;
};

class AudioMixerGroup final : public Asset {
  ENGINE_OBJECT(AudioMixerGroup, Asset)
 public:
  AudioMixer* audioMixer() const { return mixer.Get(); }
  // "name (Engine.AudioMixerGroup)", as the group appears in messages.
  std::string ToString() const;

  // Authored.
  Ref<AudioMixer> mixer;
};

}  // namespace Engine
