/*
 * Blends an IK target from its pose at the time of the request to a follow point, and fades the
 * rig's weight. The move tween writes only syncProgress_; Update places the target from that value
 * each frame, so the target keeps tracking a moving follow point after the tween has ended. The
 * fade runs on a second tween, independent of the move, and sets the weight itself.
 */
#include "gameplay/hero/hand_ik.hpp"

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween.hpp"
#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Hero {

using Tarnwick::Tweening::Runtime::Easing;
using Tarnwick::Tweening::Runtime::Tween;
using Tarnwick::Tweening::Runtime::UpdateType;

ENGINE_REGISTER(HandIK, "Game.Scripts.Runtime.Hero.HandIK", "Game.Scripts.Runtime",
                .Field("_rig", &HandIK::_rig)
                .Field("_rigActivityChangeDuration", &HandIK::_rigActivityChangeDuration)
                .Field("_isEnableOnStart", &HandIK::_isEnableOnStart)
                .Field("_ikPoint", &HandIK::_ikPoint)
                .Field("_defaultSyncDuration", &HandIK::_defaultSyncDuration)
                .Field("_hidePoint", &HandIK::_hidePoint))

void HandIK::Awake() {
  SetFollowPoint(_hidePoint.Get(), std::nullopt, true);
  SetActiveRig(_isEnableOnStart, true, nullptr);
}

void HandIK::Update() { SyncPoint(syncProgress_); }

void HandIK::OnDestroy() {
  moveTween_.StopIfAlive();
  fadeTween_.StopIfAlive();
}

void HandIK::SetFollowPoint(Engine::Transform* target, std::optional<float> duration, bool immediate) {
  const float seconds = duration ? *duration : _defaultSyncDuration;
  if (const Engine::Transform* ik = _ikPoint.Get()) {
    startLocalPosition_ = transform()->InverseTransformPoint(ik->position());
    // Kept relative to the hand and multiplied back in SyncPoint: with the hand at yaw 30 and the
    // target at 50 the stored turn is 20, so a hand that turns to 40 starts the blend from 60.
    startRelativeRotation_ = Engine::Math::Inverse(transform()->rotation()) * ik->rotation();
  }
  // An older move left running would go on writing syncProgress_ over the new one's value.
  moveTween_.StopIfAlive();
  followPoint_ = target;
  if (immediate) {
    syncProgress_ = 1.f;
    SyncPoint(1.f);
    return;
  }
  syncProgress_ = 0.f;
  moveTween_ = Tween::Create(seconds)
                   .SetEase(&Easing::Quadratic::InOut)
                   .AddOnUpdate([self = Engine::Ref<HandIK>(this)](float progress) {
                     if (HandIK* ik = self.Get()) ik->syncProgress_ = progress;
                   });
  moveTween_.Push(UpdateType::Update);
}

void HandIK::MarkHideState(bool immediate) { SetFollowPoint(_hidePoint.Get(), std::nullopt, immediate); }

void HandIK::SyncPoint(float t) {
  Engine::Transform* ik = _ikPoint.Get();
  const Engine::Transform* follow = followPoint_.Get();
  // Without a follow point the target stays where it is.
  if (!ik || !follow) return;
  t = Engine::Math::Clamp01(t);
  const Engine::Transform* parent = ik->parent();
  const Engine::Vector3 start = parent ? parent->TransformPoint(startLocalPosition_) : startLocalPosition_;
  const Engine::Quaternion startRotation = transform()->rotation() * startRelativeRotation_;
  ik->SetPosition(start + (follow->position() - start) * t);
  ik->SetRotation(Engine::Math::Lerp(startRotation, follow->rotation(), t));
}

void HandIK::SetActiveRig(bool active, bool immediate, std::function<void()> done) {
  fadeTween_.StopIfAlive();
  const float to = active ? 1.f : 0.f;
  Engine::Animations::Rigging::Rig* rig = _rig.Get();
  if (immediate) {
    if (rig) rig->SetWeight(to);
    if (done) done();
    return;
  }
  // Starting at the present weight avoids a jump: a fade-out asked for at 0.4 stands at 0.2 when
  // progress is 0.5. Without a rig both ends are equal and the tween runs just to time done.
  const float from = rig ? rig->weight() : to;
  auto tween = Tween::Create(_rigActivityChangeDuration)
                   .SetEase(&Easing::Quadratic::InOut)
                   .AddOnUpdate([rigRef = _rig, from, to](float progress) {
                     if (auto* r = rigRef.Get()) r->SetWeight(from + (to - from) * Engine::Math::Clamp01(progress));
                   });
  if (done) tween.AddOnComplete(std::move(done));
  fadeTween_ = tween;
  fadeTween_.Push(UpdateType::Update);
}

}  // namespace Game::Scripts::Runtime::Hero
