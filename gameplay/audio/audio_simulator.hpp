#pragma once
// A sound played as a rhythm rather than once: groups of steps separated by
// pauses (the hero's footsteps, a grenade's ticking), for as long as the
// caller lets the routine run.
//
//   simulator.BeginSimulation(*this, steps);   // later: StopCoroutine(steps)
//
// With the default values the steps sound at 0, 0.25, 0.75, 1.0, 1.5, ...
// seconds: two steps over 0.5 s, then a pause of 0.25 s. Times are scaled
// game time; a wait of 0 s still lasts a frame, so no setting makes the
// routine spin.

#include <cstdint>
#include <functional>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/audio/sound_volume_modifiers.hpp"

namespace Game::Scripts::Runtime::Audio {

class AudioSimulator {
  ENGINE_TYPE(AudioSimulator)
 public:
  using PositionGetter = std::function<Engine::Vector3()>;

  // Authored, in this order.
  Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData> _sound;
  Tarnwick::Core::Runtime::Optional<float> _startDelay;  // seconds before the first step
  float _tickDuration = 0.5f;                            // seconds of one group of steps
  std::int32_t _oneStepCounts = 2;                       // steps per group
  float _betweenTickPause = 0.25f;                       // seconds after each group
  Tarnwick::Core::Runtime::Optional<SoundVolumeByDistanceModifire> _volumeByDistance;

  // Starts the rhythm as a routine on `host`; no volume control. The
  // routine never ends by itself: stop it through the handle (or with the host).
  void BeginSimulation(Engine::Component& host, Engine::RoutineHandle& simulation) const;
  // With `_volumeByDistance` enabled, the source of each step, and at the
  // end of every frame the latest one while it plays, takes the volume for
  // the distance between the two positions (read whenever needed). The
  // tracking handle is empty when the volume is not controlled.
  void BeginSimulation(Engine::Component& host, PositionGetter getRefPosition, PositionGetter getTargetPosition,
                       Engine::RoutineHandle& simulation, Engine::RoutineHandle& trackingPosition) const;
};

}  // namespace Game::Scripts::Runtime::Audio
