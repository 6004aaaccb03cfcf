#pragma once
// Sound effects as data-model events: game code raises an AudioEvent member
// of a data model, and the audio manager plays it.

#include <span>
#include <vector>

#include "binding/models/data_model_event.hpp"
#include "engine/audio/audio_source.hpp"
#include "binding/audio/audio_event_canceller.hpp"
#include "framework/core/optional.hpp"

namespace Tarnwick::Core::Runtime::Audio {

// The payload and authored preset of an audio event.
class AudioEventData {
  ENGINE_TYPE(AudioEventData)
 public:
  // Candidates; one is picked uniformly at random per play.
  std::vector<Engine::Ref<Engine::AudioClip>> _clips;
  // Picked uniformly between the two ends per play.
  Engine::Vector2 _volume{1.f, 1.f};
  Engine::Vector2 _pitch{1.f, 1.f};
  // Selects the pool of sources, and so the mixer output.
  Engine::Ref<Engine::AudioMixerGroup> _mixerGroup;
  // When enabled, a source whose settings the pooled source copies for this play.
  Optional<Engine::Ref<Engine::AudioSource>> _overrideSourceSettings;
  std::vector<Engine::Ref<AudioCancellerObject>> _cancellers;

  bool HasClips() const { return !_clips.empty(); }
  // A random clip; none without clips.
  Engine::AudioClip* Clip() const;
  float Volume() const;
  float Pitch() const;
  // The optional's source when enabled, else none.
  Engine::AudioSource* OverrideSourceSettings() const;
  Engine::AudioMixerGroup* MixerGroup() const { return _mixerGroup.Get(); }

  // Per invocation.
  bool IngnoreFirstCancellation() const { return ingnoreFirstCancellation_; }
  void SetIngnoreFirstCancellation(bool value) { ingnoreFirstCancellation_ = value; }
  const AudioCancellers& Cancellers() const { return cancellers_; }
  void SetCancellers(AudioCancellers cancellers) { cancellers_ = std::move(cancellers); }

  // Sets a random clip, volume and pitch on the source and starts it;
  // nothing without clips or without a source.
  void Play(Engine::AudioSource* source) const;

 private:
  bool ingnoreFirstCancellation_ = false;
  AudioCancellers cancellers_;
};

class AudioEvent final : public MVVM::Runtime::DataModelEventPreset<AudioEventData> {
  ENGINE_TYPE(AudioEvent)
 public:
  using DataModelEvent<AudioEventData>::Invoke;

  const Engine::TypeInfo& GetType() const override { return StaticType(); }

  // Invoke(false, no cancellers).
  void Invoke() override;
  // Invoke(false, cancellers).
  void Invoke(const AudioCancellers& cancellers);
  // The preset carries the given cancellers when at least one is given, else
  // the authored ones, and the flag; then the event is raised with the preset.
  void Invoke(bool ignoreFirstCancellation, const AudioCancellers& cancellers);

  // Plays the preset on the source, without any pool.
  void Play(Engine::AudioSource* source) const { Preset.Play(source); }
  void SetClips(std::span<const Engine::Ref<Engine::AudioClip>> clips);

 private:
  // The authored cancellers as one list, rebuilt only when they change.
  const AudioCancellers& AuthoredCancellers();

  AudioCancellers authored_;
};

}  // namespace Tarnwick::Core::Runtime::Audio
