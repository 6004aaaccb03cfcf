#pragma once
// Moves a hand's inverse-kinematics target smoothly onto a follow point and
// fades the hand's rig in and out (the finish sequence makes both hands grab).
// The move starts from where the target is when it is asked for; its start
// goes along with the hand while the move runs.

#include <functional>
#include <optional>

#include "binding/tweening/tween_handle.hpp"
#include "engine/animation/rigs/rig.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Hero {

class HandIK final : public Engine::Component {
  ENGINE_OBJECT(HandIK, Engine::Component)
 public:
  HandIK() = default;

  // Authored, in this order.
  Engine::Ref<Engine::Animations::Rigging::Rig> _rig;
  float _rigActivityChangeDuration = 0.3f;  // seconds of a weight fade
  bool _isEnableOnStart = true;             // rig weight 1 (else 0) when created
  Engine::Ref<Engine::Transform> _ikPoint;  // the target the rig follows
  float _defaultSyncDuration = 0.5f;        // seconds of a move to a follow point
  Engine::Ref<Engine::Transform> _hidePoint;  // the target's rest pose

  // Without a duration, `_defaultSyncDuration`. Immediate: the target sits on
  // the point before the call returns.
  void SetFollowPoint(Engine::Transform* target, std::optional<float> duration, bool immediate);
  void MarkHideState(bool immediate);
  // Immediate: the weight is set and `done` runs before the call returns;
  // otherwise `done` runs when the fade completes.
  void SetActiveRig(bool active, bool immediate, std::function<void()> done);

  float SyncProgress() const { return syncProgress_; }
  Engine::Transform* FollowPoint() const { return followPoint_.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Places the target at `t` (clamped to [0, 1]) of the way from its start to the follow point.
  void SyncPoint(float t);

  float syncProgress_ = 0.f;
  Engine::Vector3 startLocalPosition_{0.f};
  Engine::Quaternion startRelativeRotation_{1.f, 0.f, 0.f, 0.f};
  Engine::Ref<Engine::Transform> followPoint_;
  Tarnwick::Tweening::Runtime::TweenHandle moveTween_;
  Tarnwick::Tweening::Runtime::TweenHandle fadeTween_;
};

}  // namespace Game::Scripts::Runtime::Hero
