/*
 * Plays a bound sound as an endless rhythm and can keep the volume of the latest step in line with
 * a changing distance. A start copies the authored times into a checked set of values, then runs a
 * routine that plays the steps. With distance volume enabled, a second routine runs beside it and
 * shares one tracking object: the first stores each step's source there, the second updates its
 * volume every frame. Neither ends by itself, so both need stopping.
 */
#include "gameplay/audio/audio_simulator.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "binding/audio/audio_manager.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Audio {

using Tarnwick::Core::Runtime::Audio::AudioEventData;
using Tarnwick::Core::Runtime::Audio::AudioManager;

ENGINE_REGISTER(AudioSimulator, "Game.Scripts.Runtime.Audio.AudioSimulator", "Game.Scripts.Runtime",
                .Field("_sound", &AudioSimulator::_sound)
                .Field("_startDelay", &AudioSimulator::_startDelay)
                .Field("_tickDuration", &AudioSimulator::_tickDuration)
                .Field("_oneStepCounts", &AudioSimulator::_oneStepCounts)
                .Field("_betweenTickPause", &AudioSimulator::_betweenTickPause)
                .Field("_volumeByDistance", &AudioSimulator::_volumeByDistance))

namespace {

// The source of the latest step, shared by the two routines of one start.
struct Tracking {
  AudioSimulator::PositionGetter reference;
  AudioSimulator::PositionGetter target;
  SoundVolumeByDistanceModifire volume;
  Engine::Ref<Engine::AudioSource> current;

  void Apply(Engine::AudioSource* source) const {
    // Calling an empty getter would throw, so the volume is left alone unless both are given.
    if (reference && target) volume.Calculate(source, Engine::Math::Distance(reference(), target()));
  }
  void Take(Engine::AudioSource* source) {
    current = source;
    Apply(source);
  }
};

// The authored times, taken when the rhythm starts. A negative or non-finite
// time from content would stall the routine or mean nothing: it counts as 0.
struct Rhythm {
  Tarnwick::MVVM::Runtime::Event<AudioEventData> sound;
  std::optional<float> startDelay;
  float stepWait = 0.f;
  float pause = 0.f;
  std::int32_t steps = 0;
};

float Seconds(float value, const char* name, bool& faulty) {
  if (std::isfinite(value) && value >= 0.f) return value;
  faulty = true;
  Engine::Debug::LogWarning(std::string("AudioSimulator: ") + name + " must be a time of 0 seconds or more; 0 is used.");
  return 0.f;
}

Rhythm RhythmOf(const AudioSimulator& s) {
  Rhythm r;
  bool faulty = false;
  r.sound = s._sound;
  if (s._startDelay.Enabled) r.startDelay = Seconds(s._startDelay.Value, "_startDelay", faulty);
  r.steps = s._oneStepCounts > 0 ? s._oneStepCounts : 0;
  const float tick = Seconds(s._tickDuration, "_tickDuration", faulty);
  // With the defaults, 0.5 s over 2 steps gives a wait of 0.25 s. Zero steps would divide by zero,
  // hence the test.
  r.stepWait = r.steps > 0 ? tick / static_cast<float>(r.steps) : 0.f;
  r.pause = Seconds(s._betweenTickPause, "_betweenTickPause", faulty);
  return r;
}

// The parameters are taken by value because the coroutine outlives the call that starts it; fields
// edited later do not affect a running rhythm.
Engine::Routine Steps(Rhythm r, std::shared_ptr<Tracking> tracking) {
  if (r.startDelay) co_await Engine::Seconds(*r.startDelay);
  for (;;) {
    for (std::int32_t i = 0; i < r.steps; ++i) {
      // An unbound sound keeps the rhythm silent.
      if (r.sound.HasReference()) {
        r.sound.Invoke();
        // Read straight after Invoke, with no wait between, because another sound could become the
        // last one meanwhile.
        if (tracking) tracking->Take(AudioManager::LastAudioSource());
      }
      // This wait also follows the last step of a group, so the default gap between groups is 0.25
      // + 0.25 = 0.5 s.
      co_await Engine::Seconds(r.stepWait);
    }
    co_await Engine::Seconds(r.pause);
  }
}

Engine::Routine Track(std::shared_ptr<Tracking> tracking) {
  for (;;) {
    co_await Engine::EndOfFrame{};
    Engine::AudioSource* source = tracking->current.Get();
    if (!source) continue;
    // A source that has stopped is dropped, so its volume is no longer touched until the next step
    // stores one.
    if (source->isPlaying())
      tracking->Apply(source);
    else
      tracking->current.Reset();
  }
}

}  // namespace

void AudioSimulator::BeginSimulation(Engine::Component& host, Engine::RoutineHandle& simulation) const {
  simulation = host.StartCoroutine(Steps(RhythmOf(*this), nullptr));
}

// The getters are kept and called on later frames, so whatever they capture must outlive both
// routines.
void AudioSimulator::BeginSimulation(Engine::Component& host, PositionGetter getRefPosition,
                                     PositionGetter getTargetPosition, Engine::RoutineHandle& simulation,
                                     Engine::RoutineHandle& trackingPosition) const {
  trackingPosition.Reset();
  if (!_volumeByDistance.Enabled) {
    BeginSimulation(host, simulation);
    return;
  }
  auto tracking = std::make_shared<Tracking>();
  tracking->reference = std::move(getRefPosition);
  tracking->target = std::move(getTargetPosition);
  tracking->volume = _volumeByDistance.Value;
  simulation = host.StartCoroutine(Steps(RhythmOf(*this), tracking));
  trackingPosition = host.StartCoroutine(Track(std::move(tracking)));
}

}  // namespace Game::Scripts::Runtime::Audio
