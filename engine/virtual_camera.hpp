#pragma once
// A virtual camera of the camera rig: it places the main camera every frame
// after LateUpdate, from a follow target (position) and a look-at target
// (rotation). There is no blending: the live virtual camera (highest
// priority, the latest enabled among equals) sets the pose outright.
//
// Position: the follow target's position plus followOffset in the target's
// space; without a follow target, this object's position. Rotation: looking
// from there at the look-at target; without one (or when it sits at that
// very point), the follow target's rotation, else this object's. The virtual
// camera's own transform takes the pose too.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"

namespace Engine {

class VirtualCamera final : public Component {
  ENGINE_OBJECT(VirtualCamera, Component)
 public:
  VirtualCamera() = default;
  ~VirtualCamera() override;

  // Authored.
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vector3 followOffset{0.f};
  std::int32_t priority = 10;

  Transform* Follow() const { return follow.Get(); }
  void SetFollow(Transform* target) { follow = target; }
  Transform* LookAt() const { return lookAt.Get(); }
  void SetLookAt(Transform* target) { lookAt = target; }

  // The virtual camera that drives the main camera now, or none.
  static VirtualCamera* Live();
  // Places the main camera (and this object) at this virtual camera's pose.
  void Apply();

  // After every other LateUpdate, so it sees the targets where they ended.
  int ExecutionOrder() const override { return 20000; }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
};

}  // namespace Engine
