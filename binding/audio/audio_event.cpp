/*
 * Fills in what an audio event carries and raises it. Each way of invoking ends in the
 * three-argument overload, which writes the call's cancellers and flag into the shared preset and
 * then raises the event through the base class. Clip, volume and pitch are drawn when read, so two
 * reads may differ.
 */
#include "binding/audio/audio_event.hpp"

#include <algorithm>

#include "framework/core/collection_ext.hpp"
#include "framework/core/vector_ext.hpp"

namespace Tarnwick::Core::Runtime::Audio {

ENGINE_REGISTER(AudioEventData, "Tarnwick.Core.Runtime.Audio.AudioEventData", "Tarnwick.Core.Runtime",
                .Field("_clips", &AudioEventData::_clips)
                .Field("_volume", &AudioEventData::_volume)
                .Field("_pitch", &AudioEventData::_pitch)
                .Field("_mixerGroup", &AudioEventData::_mixerGroup)
                .Field("_overrideSourceSettings", &AudioEventData::_overrideSourceSettings)
                .Field("_cancellers", &AudioEventData::_cancellers))
ENGINE_REGISTER(AudioEvent, "Tarnwick.Core.Runtime.Audio.AudioEvent", "Tarnwick.Core.Runtime",
                .Base<MVVM::Runtime::DataModelEventPreset<AudioEventData>>())

Engine::AudioClip* AudioEventData::Clip() const {
  if (!HasClips()) return nullptr;
  return CollectionExt::GetRandom(_clips).Get();
}

float AudioEventData::Volume() const { return VectorExt::GetRandom(_volume); }
float AudioEventData::Pitch() const { return VectorExt::GetRandom(_pitch); }

Engine::AudioSource* AudioEventData::OverrideSourceSettings() const {
  return _overrideSourceSettings.Enabled ? _overrideSourceSettings.Value.Get() : nullptr;
}

// Touches only clip, volume and pitch: the mixer group, override settings and cancellers are left
// to the caller.
void AudioEventData::Play(Engine::AudioSource* source) const {
  if (!HasClips() || !source) return;
  source->clip = Clip();
  source->volume = Volume();
  source->pitch = Pitch();
  source->Play();
}

void AudioEvent::Invoke() { Invoke(false, nullptr); }

void AudioEvent::Invoke(const AudioCancellers& cancellers) { Invoke(false, cancellers); }

void AudioEvent::Invoke(bool ignoreFirstCancellation, const AudioCancellers& cancellers) {
  // Written on every call, so cancellers from an earlier invocation never carry over; a null or
  // empty list selects the authored ones.
  Preset.SetCancellers(cancellers && !cancellers->empty() ? cancellers : AuthoredCancellers());
  Preset.SetIngnoreFirstCancellation(ignoreFirstCancellation);
  // The qualified name bypasses virtual dispatch; a plain Invoke() would come back here through
  // the override and recurse without end.
  DataModelEventPreset<AudioEventData>::Invoke();
}

// Replaces the whole list; after an empty span, Play does nothing.
void AudioEvent::SetClips(std::span<const Engine::Ref<Engine::AudioClip>> clips) {
  Preset._clips.assign(clips.begin(), clips.end());
}

const AudioCancellers& AudioEvent::AuthoredCancellers() {
  const auto& authored = Preset._cancellers;
  // Null until the first call. Sizes are compared first because this std::equal form would read
  // past a shorter second list. Order counts: A, B against a cached B, A rebuilds.
  const bool same = authored_ && authored_->size() == authored.size() &&
                    std::equal(authored.begin(), authored.end(), authored_->begin(),
                               [](const Engine::Ref<AudioCancellerObject>& a, const AudioCancellerLink& b) {
                                 return b.Get() == static_cast<IAudioEventCanceller*>(a.Get());
                               });
  if (!same) {
    std::vector<IAudioEventCanceller*> list;
    list.reserve(authored.size());
    for (const auto& c : authored) list.push_back(c.Get());
    authored_ = MakeAudioCancellers(list);
  }
  return authored_;
}

}  // namespace Tarnwick::Core::Runtime::Audio
