#pragma once
// Builds a tween in a scope and pushes it when the scope ends:
//
//   TweenHandle handle;
//   {
//     TweenConstructor constructor(0.5f, handle, UpdateType::Update);
//     handle.AddModule(ScaleModule::Get(target, 2.f));
//   }  // pushed here

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/update_type.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenConstructor {
 public:
  TweenConstructor(const BaseTweenData& baseData, TweenHandle& handle, UpdateType typeUpdate = UpdateType::Update);
  // Linear, no delay, one pass.
  TweenConstructor(float duration, TweenHandle& handle, UpdateType typeUpdate = UpdateType::Update);
  TweenConstructor(float duration, float delay, TweenHandle& handle, UpdateType typeUpdate = UpdateType::Update);
  // Wraps a handle built elsewhere.
  TweenConstructor(UpdateType typeUpdate, const TweenHandle& existing, TweenHandle& handle);
  // Disposes; a failing push is logged, never thrown from here.
  ~TweenConstructor();
  TweenConstructor(const TweenConstructor&) = delete;
  TweenConstructor& operator=(const TweenConstructor&) = delete;

  // Pushes the tween to the engine of the stored update type; once.
  void Dispose();

 private:
  TweenHandle _tweenHandle;
  UpdateType _typeUpdate;
  bool _disposed = false;
};

}  // namespace Tarnwick::Tweening::Runtime
