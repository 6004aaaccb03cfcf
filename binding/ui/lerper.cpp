/*
 * A move is a start, a target and an elapsed time; Update derives the shown value from them.
 */
#include "binding/ui/lerper.hpp"

#include <algorithm>

namespace Tarnwick::MVVM::Runtime {

void Lerper::Update(float delta) {
  const float smoothTime = _lerpSettings.smoothTime;
  if (_elapsedTime >= smoothTime) return;
  _elapsedTime += delta;
  const float t = smoothTime == 0.f ? 0.f : std::clamp(_elapsedTime / smoothTime, 0.f, 1.f);
  const float e = std::clamp(_lerpSettings.smoothEase.Evaluate(t), 0.f, 1.f);
  _current = _start + (_target - _start) * e;
  Changed.Raise();
}

void Lerper::SetTargetValue(float value) {
  _elapsedTime = 0.f;
  // Starting from the shown value avoids a jump when a move is interrupted: at 0.3 towards 1, a
  // new target of 0 starts from 0.3.
  _start = _current;
  _target = value;
  Update(0.f);
  if (_lerpSettings.smoothTime <= 0.f) {
    _current = value;
    Changed.Raise();
  }
}

void Lerper::SetValueImmediate(float value) {
  SetTargetValue(value);
  _current = value;
  // Using up the time makes later updates return early.
  _elapsedTime = _lerpSettings.smoothTime;
  Changed.Raise();
}

}  // namespace Tarnwick::MVVM::Runtime
