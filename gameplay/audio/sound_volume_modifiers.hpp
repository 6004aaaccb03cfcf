#pragma once
// The volume of a sound that comes from a point in the world: a linear
// fall-off with distance between two radii.

#include "binding/ui/component_reference.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Audio {

class SoundVolumeByDistanceModifire {
  ENGINE_TYPE(SoundVolumeByDistanceModifire)
 public:
  virtual ~SoundVolumeByDistanceModifire() = default;

  // x: the volume from the outer radius outward, y: from the inner radius inward.
  Engine::Vector2 _volumeRange{0.f, 1.f};
  // x: inner radius, y: outer radius (world units). Equal radii give the far volume.
  Engine::Vector2 _minMaxRadius{1.f, 10.f};

  // Linear between the radii, the far and near volumes outside them.
  float VolumeAt(float distance) const;
  // Sets the source's volume for that distance; nothing without a source.
  void Calculate(Engine::AudioSource* source, float distance) const;
};

// The distance is measured from a referenced listener object.
class SoundVolumeByRefPositionModifire : public SoundVolumeByDistanceModifire {
  ENGINE_TYPE(SoundVolumeByRefPositionModifire)
 public:
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Transform> _ref;

  // The distance from the listener to `position`; without a listener the
  // volume is left as it is.
  void Calculate(Engine::AudioSource* source, const Engine::Vector3& position) const;
};

}  // namespace Game::Scripts::Runtime::Audio
