/*
 * Makes a tween, or takes an existing one, copies its handle out to the caller at once and pushes
 * the tween when the constructor object is disposed or destroyed, which leaves that object's
 * lifetime for adding modules.
 */
#include "binding/tweening/tween_constructor.hpp"

#include <exception>

#include "engine/log.hpp"

namespace Tarnwick::Tweening::Runtime {

TweenConstructor::TweenConstructor(const BaseTweenData& baseData, TweenHandle& handle, UpdateType typeUpdate)
    : _tweenHandle(Tween::Create(baseData)), _typeUpdate(typeUpdate) {
  handle = _tweenHandle;
}

TweenConstructor::TweenConstructor(float duration, TweenHandle& handle, UpdateType typeUpdate)
    : _tweenHandle(Tween::Create(duration)), _typeUpdate(typeUpdate) {
  handle = _tweenHandle;
}

TweenConstructor::TweenConstructor(float duration, float delay, TweenHandle& handle, UpdateType typeUpdate)
    : _tweenHandle(Tween::Create(duration, delay)), _typeUpdate(typeUpdate) {
  handle = _tweenHandle;
}

TweenConstructor::TweenConstructor(UpdateType typeUpdate, const TweenHandle& existing, TweenHandle& handle)
    : _tweenHandle(existing), _typeUpdate(typeUpdate) {
  handle = _tweenHandle;
}

TweenConstructor::~TweenConstructor() {
  try {
    Dispose();
  } catch (const std::exception& e) {
    Engine::Debug::LogException(e);
  }
}

void TweenConstructor::Dispose() {
  if (_disposed) return;
  // Set before the push, so a push that throws from an explicit Dispose is not tried again by the
  // destructor.
  _disposed = true;
  _tweenHandle.Push(_typeUpdate);
}

}  // namespace Tarnwick::Tweening::Runtime
