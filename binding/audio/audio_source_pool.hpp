#pragma once
// A small pool of audio sources for one mixer group. Free sources are taken
// last-in, first-out; when every source is in use, the most recently handed
// out one is reused (cutting its sound off).

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "binding/audio/audio_event_canceller.hpp"

namespace Tarnwick::Core::Runtime::Audio {

class AudioSourcePool {
 public:
  // One source in use or free, with what its current sound was played with.
  struct Event {
    Engine::Ref<Engine::AudioSource> source;
    AudioCancellers cancellers;
    bool ignoreFirstCancellation = false;
    // The source carries settings copied from a reference other than the default one.
    bool isOverrided = false;

    // Cancellers compare by the identity of their list.
    friend bool operator==(const Event& a, const Event& b) {
      return a.source.rawIndex() == b.source.rawIndex() && a.source.rawGeneration() == b.source.rawGeneration() &&
             a.cancellers == b.cancellers && a.ignoreFirstCancellation == b.ignoreFirstCancellation &&
             a.isOverrided == b.isOverrided;
    }
  };

  // Sources are added to `parent`, with `mixerGroup` as their output.
  AudioSourcePool(Engine::SceneObject* parent, Engine::AudioMixerGroup* mixerGroup, std::int32_t maxSize);

  // An entry for a new sound: the last free one, else a new source while
  // fewer than maxSize are in use, else the most recently handed out one.
  // With overrideSource its settings are copied onto the source (the output
  // group kept); a source that carried such settings otherwise gets the
  // default reference's settings back.
  Event Get(const AudioCancellers& cancellers, bool ignoreFirstCancellation, Engine::AudioSource* overrideSource);
  // Frees an entry: false when an equal entry is already free; otherwise it
  // leaves the in-use list and its source loses its clip.
  bool Add(const Event& entry);

  // The per-frame pass, from the last entry in use to the first: stops the
  // sounds whose cancellers were cancelled (adding those cancellers to
  // `cancelled`, once each), skipping the cancellers once for an entry that
  // asked to ignore the first cancellation, and frees the entries whose
  // source no longer plays.
  void Update(std::vector<IAudioEventCanceller*>& cancelled);

  const std::vector<Event>& innerPool() const { return _innerPool; }
  const std::vector<Event>& outerPool() const { return _outerPool; }
  Engine::AudioMixerGroup* mixerGroup() const { return _mixerGroup.Get(); }

  // The inactive persistent "DefaultAudioSource", whose settings restore a
  // source to the defaults; made before the first scene loads (and on demand).
  static Engine::AudioSource* DefaultReference();

 private:
  Engine::AudioSource* CreateSource();
  void CopySettings(Engine::AudioSource* from, Engine::AudioSource* to);

  std::int32_t _maxSize;
  Engine::Ref<Engine::SceneObject> _parent;
  Engine::Ref<Engine::AudioMixerGroup> _mixerGroup;
  std::vector<Event> _innerPool;
  std::vector<Event> _outerPool;
};

}  // namespace Tarnwick::Core::Runtime::Audio
