/*
 * Models playback as clock arithmetic instead of per-frame work. Play records the unscaled start
 * time, and the position and the end of the clip are derived from it whenever they are asked for.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time.hpp"

namespace Engine {

ENGINE_REGISTER(AudioSource, "Engine.AudioSource", "Engine",
                .Field("clip", &AudioSource::clip)
                .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
                .Field("volume", &AudioSource::volume)
                .Field("pitch", &AudioSource::pitch)
                .Field("loop", &AudioSource::loop)
                .Field("mute", &AudioSource::mute)
                .Field("playOnAwake", &AudioSource::playOnAwake))

void AudioSource::Play() {
  if (!clip) return;
  // Playing again while the clip runs restarts it from zero and counts once more.
  startedAt_ = Time::realtimeAsDouble();
  playing_ = true;
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

// The current pitch scales the whole time since Play, so changing it moves the position: 2 s after
// Play, going from pitch 1 to 2 jumps from 2 to 4.
double AudioSource::elapsed() const { return (Time::realtimeAsDouble() - startedAt_) * std::abs(pitch); }

// playing_ stays set after a clip runs out; the end is found here by comparing times. A looping
// clip of zero length counts as not playing.
bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  const AudioClip* c = clip.Get();
  if (!c) return false;
  return loop ? c->length > 0.f : elapsed() < c->length;
}

float AudioSource::time() const {
  const AudioClip* c = clip.Get();
  if (!playing_ || !c || c->length <= 0.f) return 0.f;
  const double t = elapsed();
  // With a 4 s clip and 10 s elapsed, a loop gives 2 and a single play stays at 4. The length
  // check above keeps fmod from dividing by zero.
  return static_cast<float>(loop ? std::fmod(t, c->length) : std::min<double>(t, c->length));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A deactivated source falls silent.
void AudioSource::OnDisable() { playing_ = false; }

}  // namespace Engine
