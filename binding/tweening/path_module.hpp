#pragma once
// Moves a transform along a path: progress p is the fraction of the path's
// length (0 at its start, 1 at its end), in world space; optionally the
// transform turns to look along the path (world up as up).

#include "binding/tweening/tween_module.hpp"
#include "engine/type_builder.hpp"
#include "framework/packages/path_creation.hpp"

namespace Tarnwick::Tweening::Runtime {

class PathModule final : public TweenModule<PathModule> {
  ENGINE_TYPE(PathModule)
 public:
  // Without a target: it comes from the blackboard binding, or from SetTarget.
  static PathModule* Get(Pellory::PathCreation::PathCreator* path, bool alignToDirection);

  bool RelativeValues() const override { return false; }
  using TweenModule<PathModule>::Activate;
  void Activate() override {}
  // Progress outside [0, 1] (overshooting eases) holds at the path's ends.
  void OnUpdate(float tweenProgress) override;
  // The path and the alignment flag, not the target.
  void CopyValuesTo(PathModule& to) const override;

  Engine::Transform* target() const { return _target.Get(); }
  void SetTarget(Engine::Transform* target) { _target = target; }
  Pellory::PathCreation::PathCreator* path() const { return _path.Get(); }
  bool alignToDirection() const { return _alignToDirection; }

 private:
  bool _alignToDirection = false;
  Engine::Ref<Engine::Transform> _target;
  Engine::Ref<Pellory::PathCreation::PathCreator> _path;
};

}  // namespace Tarnwick::Tweening::Runtime
