#pragma once
// Smoothing state of a shown float: moves Current from where it was towards
// the target over the settings' smoothTime, along its ease curve.

#include "binding/ui/lerp_settings.hpp"
#include "engine/event.hpp"

namespace Tarnwick::MVVM::Runtime {

class Lerper {
 public:
  explicit Lerper(const LerpSettings& settings) : _lerpSettings(settings) {}

  float TargetValue() const { return _target; }
  // Starts a move from Current; with a smoothTime of 0 or less, Current
  // jumps there at once.
  void SetTargetValue(float value);
  float Current() const { return _current; }
  void SetCurrent(float value) { _current = value; }
  // Jumps to the value and ends the move.
  void SetValueImmediate(float value);
  // Advances the move by delta seconds; raises Changed while it runs.
  void Update(float delta);

  const LerpSettings& settings() const { return _lerpSettings; }

  Engine::Event<> Changed;

 private:
  float _start = 0.f;
  float _target = 0.f;
  float _elapsedTime = 0.f;
  LerpSettings _lerpSettings;
  float _current = 0.f;
};

}  // namespace Tarnwick::MVVM::Runtime
