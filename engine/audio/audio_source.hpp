#pragma once
// A source that plays one clip at a time into a mixer group. Playback runs
// on unscaled time at the source's pitch: a source stops playing once the
// clip's length has passed, unless it loops.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/component.hpp"

namespace Engine {

class AudioSource final : public Component {
  ENGINE_OBJECT(AudioSource, Component)
 public:
  // Authored settings; copying a source's settings copies these.
  Ref<AudioClip> clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1.f;
  float pitch = 1.f;  // playback speed; negative plays backwards at the same speed
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays each time the component is enabled

  // Starts the clip from its beginning; nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  // How many times Play started the clip (for tests and tools).
  int playCount() const { return playCount_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  double elapsed() const;

  double startedAt_ = 0.0;
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace Engine
