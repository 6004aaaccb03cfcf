/*
 * Turns a distance into a volume between two radii and writes it to an audio source. The listener
 * variant only measures the distance and leaves the rest to the base class.
 */
#include "gameplay/audio/sound_volume_modifiers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Audio {

ENGINE_REGISTER(SoundVolumeByDistanceModifire, "Game.Scripts.Runtime.Audio.SoundVolumeByDistanceModifire",
                "Game.Scripts.Runtime",
                .Field("_volumeRange", &SoundVolumeByDistanceModifire::_volumeRange)
                .Field("_minMaxRadius", &SoundVolumeByDistanceModifire::_minMaxRadius))

ENGINE_REGISTER(SoundVolumeByRefPositionModifire, "Game.Scripts.Runtime.Audio.SoundVolumeByRefPositionModifire",
                "Game.Scripts.Runtime",
                .Base<SoundVolumeByDistanceModifire>()
                .Field("_ref", &SoundVolumeByRefPositionModifire::_ref))

float SoundVolumeByDistanceModifire::VolumeAt(float distance) const {
  const float inner = _minMaxRadius.x;
  const float outer = _minMaxRadius.y;
  const float far = _volumeRange.x;
  const float near = _volumeRange.y;
  // Equal radii would divide by zero below.
  if (inner == outer) return far;
  // 0 at the outer radius, 1 at the inner one, whichever way round they were authored.
  const float t = std::clamp((distance - outer) / (inner - outer), 0.f, 1.f);
  // With the default ranges, distance 5.5 gives t = (5.5 - 10) / (1 - 10) = 0.5 and so a volume of
  // 0.5; at 20, t is clamped to 0 and the far volume results.
  return far + (near - far) * t;
}

void SoundVolumeByDistanceModifire::Calculate(Engine::AudioSource* source, float distance) const {
  if (!Engine::IsAlive(source)) return;
  const float volume = VolumeAt(distance);
  // A NaN distance (or radii) must not reach the mixer.
  if (std::isfinite(volume)) source->volume = volume;
}

void SoundVolumeByRefPositionModifire::Calculate(Engine::AudioSource* source, const Engine::Vector3& position) const {
  const Engine::Transform* listener = _ref.Reference();
  if (!Engine::IsAlive(listener)) return;
  // The qualification is needed: this class's own Calculate hides the base overload that takes a
  // distance.
  SoundVolumeByDistanceModifire::Calculate(source, Engine::Math::Distance(listener->position(), position));
}

}  // namespace Game::Scripts::Runtime::Audio
