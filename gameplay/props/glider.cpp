/*
 * Carries the glider back and forth between two points while its body is kinematic. Update ramps
 * the speed up or down according to Paused, and FixedUpdate spends that speed along the path and
 * then leans the glider by the distance it has just moved. BecameNonKinematic hands the body to
 * physics and so ends both. Ropes do not steer it: RegisterRope only shows feedback and reports
 * finite connections through an event.
 */
#include "gameplay/props/glider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Glider, "Game.Scripts.Runtime.Props.Glider", "Game.Scripts.Runtime",
                .Field("_characterMountPoint", &Glider::_characterMountPoint)
                .Field("_accelerationGrowRate", &Glider::_accelerationGrowRate)
                .Field("_accelerationDecreaseRate", &Glider::_accelerationDecreaseRate)
                .Field("_maxAcceleration", &Glider::_maxAcceleration)
                .Field("_connectionConfig", &Glider::_connectionConfig)
                .Field("_moveSpeedCurve", &Glider::_moveSpeedCurve)
                .Field("_startPositionOnPath", &Glider::_startPositionOnPath)
                .Field("_tiltAngleGrowRate", &Glider::_tiltAngleGrowRate)
                .Field("_tiltAngleDecreaceRate", &Glider::_tiltAngleDecreaceRate)
                .Field("_yRotationModel", &Glider::_yRotationModel)
                .Field("_pointA", &Glider::_pointA)
                .Field("_pointB", &Glider::_pointB)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

namespace {
constexpr float kDegToRad = 0.01745329252f;
// A step this long settles the tilt at once.
constexpr float kSettleStep = 1000.f;

// The heading of a rotation about world up, in [0, 360).
float Yaw(const Engine::Quaternion& q) { return Engine::Math::EulerAngles(q).y; }
}  // namespace

Engine::Vector3 Glider::A() const {
  const Engine::Transform* a = _pointA.Get();
  return a ? a->position() : transform()->position();
}

// Falls back to A, which itself falls back to the glider's own position, so a missing point gives
// a path of zero length rather than a null access.
Engine::Vector3 Glider::B() const {
  const Engine::Transform* b = _pointB.Get();
  return b ? b->position() : A();
}

void Glider::Start() {
  // The glider gains no speed until something clears this.
  Paused = true;
  _body = GetComponent<Engine::Rigidbody>();
  // FixedUpdate does nothing unless the body is kinematic.
  if (Engine::Rigidbody* body = _body.Get()) body->SetIsKinematic(true);
  const Engine::Vector3 a = A();
  const Engine::Vector3 b = B();
  _travelled = Engine::Math::Distance(a, b) * _startPositionOnPath;
  transform()->SetPosition(a + (b - a) * _startPositionOnPath);
  // Must come before UpdateFloating, or the jump to the start position would count as movement and
  // tilt the glider.
  _lastPosition = transform()->position();
  UpdateFloating(kSettleStep);
}

void Glider::Update() {
  const float rate = Paused ? -_accelerationDecreaseRate : _accelerationGrowRate;
  // The rates change _glideSpeed, and _maxAcceleration is its upper limit. With a limit of 3, a
  // speed of 2.5 plus a gain of 1 stops at 3; pausing brings it down to 0 and never into reverse.
  _glideSpeed = std::clamp(_glideSpeed + Engine::Time::deltaTime() * rate, 0.f, std::max(0.f, _maxAcceleration));
}

void Glider::FixedUpdate() {
  Engine::Rigidbody* body = _body.Get();
  if (!body || !body->isKinematic()) return;
  const float dt = Engine::Time::fixedDeltaTime();
  // Position goes first, because the tilt is computed from the displacement of this same step.
  UpdatePositionOnPath(dt);
  UpdateFloating(dt);
}

void Glider::UpdatePositionOnPath(float dt) {
  const Engine::Vector3 a = A();
  const Engine::Vector3 b = B();
  const float length = Engine::Math::Distance(a, b);
  // Coinciding points would make the divisions below fail.
  if (length <= 0.f) {
    transform()->SetPosition(a);
    return;
  }
  // Only the curve uses this share; during the second half of the cycle it stays at 1.
  const float t = std::clamp(_travelled / length, 0.f, 1.f);
  _travelled = std::fmod(_travelled + _glideSpeed * dt * _moveSpeedCurve.Evaluate(t), 2.f * length);
  // fmod keeps the sign of its first argument, so a negative curve value can leave a negative
  // remainder. With length 10, -3 becomes 17.
  if (_travelled < 0.f) _travelled += 2.f * length;
  // One full cycle is twice the length, and the sine eases the turns at both ends. With length 10,
  // a _travelled of 5 gives 90 degrees and lands on B, 15 gives 270 degrees and lands on A, and 0
  // or 10 gives the midpoint.
  const float phi = std::clamp(_travelled / (2.f * length), 0.f, 1.f) * 360.f * kDegToRad;
  transform()->SetPosition(a + (b - a) * ((std::sin(phi) + 1.f) * 0.5f));
}

void Glider::UpdateFloating(float dt) {
  const Engine::Vector3 position = transform()->position();
  _tilt += (position - _lastPosition) * _tiltAngleGrowRate * dt;
  // The clamp keeps the factor between 0 and 1, so a long step empties the tilt instead of
  // reversing it. A rate of 2 with a step of 0.02 keeps 0.96 of it.
  _tilt *= 1.f - std::clamp(_tiltAngleDecreaceRate * dt, 0.f, 1.f);
  const Engine::Quaternion rotation = transform()->rotation();
  transform()->SetRotation(rotation *
                           Engine::Math::FromToRotation(transform()->up(), Engine::Vector3(0.f, 1.f, 0.f) + _tilt));
  if (Engine::Transform* model = _yRotationModel.Get()) {
    // The wanted heading is brought into the glider's own frame, and only its yaw is kept, so the
    // model turns without adding any lean of its own.
    const Engine::Quaternion heading = Engine::Math::AngleAxis(TargetYRotation, Engine::Vector3(0.f, 1.f, 0.f));
    model->SetLocalRotation(
        Engine::Math::Euler(0.f, Yaw(Engine::Math::Inverse(transform()->rotation()) * heading), 0.f));
  }
  // Saved last, so the next call measures the movement since this one.
  _lastPosition = position;
}

void Glider::MountCharacter(Engine::Component& character) {
  Engine::Transform* mount = _characterMountPoint.Get();
  Engine::Transform* t = character.transform();
  // Without a mount point the character hangs on the glider itself. The local pose is reset
  // afterwards, which puts it exactly on its new parent.
  t->SetParent(mount ? mount : transform(), false);
  t->SetLocalPosition(Engine::Vector3(0.f));
  t->SetLocalRotation(Engine::Math::Identity());
}

void Glider::BecameNonKinematic() {
  if (Engine::Rigidbody* body = _body.Get()) body->SetIsKinematic(false);
}

void Glider::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                          const Ropes::ConnectedPoint& point, bool /*isNewConnection*/) {
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh);
  // Feedback appears for any connection, but listeners hear only of finite ones.
  if (connection.IsFinite) _ropeConnected.Raise(connection);
}

}  // namespace Game::Scripts::Runtime::Props
