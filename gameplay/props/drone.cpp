/*
 * Runs the drone through stages held in _takenOff, _flying and _exploded. RegisterRope picks a
 * direction and sets the first flag, a call to FlyOff sets the second, and FixedUpdate moves the
 * drone only while both are set. The flight timer clears _takenOff but leaves _flying, which keeps
 * ApplyFlyOutType and OnRevived from changing the fly-out type afterwards. A kamikaze ends in
 * OnExplosionContact, fed by the hook that Awake puts on the explosion body. Ropes and colliders
 * are held as Ref and tested for null at use, since they can go before the drone does.
 */
#include "gameplay/props/drone.hpp"

#include <algorithm>
#include <cmath>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/characters/colliders_ignore_group.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/props/explosive.hpp"
#include "gameplay/props/tutorial_marker.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Props {

using Tarnwick::Tweening::Runtime::Timer;
using Tarnwick::Tweening::Runtime::TweeningExtentions;
using Tarnwick::Tweening::Runtime::UpdateType;

ENGINE_REGISTER_ENUM(Drone::DroneFlyOutType, "Game.Scripts.Runtime.Props.Drone+DroneFlyOutType", "Game.Scripts.Runtime",
                     {"FlyUp", 0}, {"Kamikaze", 1})
ENGINE_REGISTER(Drone::FlyValues, "Game.Scripts.Runtime.Props.Drone+FlyValues", "Game.Scripts.Runtime",
                .Field("FlyOffDuration", &Drone::FlyValues::FlyOffDuration)
                .Field("FlyOffMaxSpeed", &Drone::FlyValues::FlyOffMaxSpeed)
                .Field("FlyOffAcceleration", &Drone::FlyValues::FlyOffAcceleration))
ENGINE_REGISTER(Drone::RBHook, "Game.Scripts.Runtime.Props.Drone+RBHook", "Game.Scripts.Runtime")
ENGINE_REGISTER(IExplosive, "Game.Scripts.Runtime.Props.IExplosive", "Game.Scripts.Runtime")
ENGINE_REGISTER(IGrenadeThrower, "Game.Scripts.Runtime.Props.IGrenadeThrower", "Game.Scripts.Runtime")
ENGINE_REGISTER(Drone, "Game.Scripts.Runtime.Props.Drone", "Game.Scripts.Runtime",
                .Field("_connectionConfig", &Drone::_connectionConfig)
                .Field("_tutorial", &Drone::_tutorial)
                .Field("_activationSound", &Drone::_activationSound)
                .Field("_flyOutType", &Drone::_flyOutType)
                .Field("_dynamicFlyOutType", &Drone::_dynamicFlyOutType)
                .Field("_upFlyValues", &Drone::_upFlyValues)
                .Field("_kamikazeFlyValues", &Drone::_kamikazeFlyValues)
                .Field("_flyOffTween", &Drone::_flyOffTween)
                .Field("_damage", &Drone::_damage)
                .Field("_team", &Drone::_team)
                .Field("_explosionRigidbody", &Drone::_explosionRigidbody)
                .Field("_grenadeTemplate", &Drone::_grenadeTemplate)
                .Field("_floatingModel", &Drone::_floatingModel)
                .Field("_floatingSpeed", &Drone::_floatingSpeed)
                .Field("_floatingRadius", &Drone::_floatingRadius)
                .Field("_floatingRotationAmplitude", &Drone::_floatingRotationAmplitude)
                .Field("_floatingDegrees", &Drone::_floatingDegrees)
                .Method("FlyOff", &Drone::FlyOff)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>()
                .Implements<Characters::IDamagable>()
                .Implements<Characters::IDamagableProvider>())

namespace {
constexpr float kTwoPi = 6.28318530718f;
// At or below this distance RegisterRope stores a zero direction instead of dividing by almost
// nothing.
constexpr float kMinTargetDistance = 0.00001f;
}  // namespace

Drone::~Drone() = default;

// Counts live refs only: a rope destroyed without being unregistered leaves an empty ref in _ropes
// until a later cleanup.
int Drone::RopeCount() const {
  return static_cast<int>(std::count_if(_ropes.begin(), _ropes.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

void Drone::Awake() {
  // The list is used twice: here for the ignore group on the explosion body, and in
  // OnExplosionContact for the grenade, so that neither collides with the drone itself.
  for (Engine::Collider* c : GetComponentsInChildren<Engine::Collider>(false)) _colliders.emplace_back(c);
  _body = GetComponentInChildren<Engine::Rigidbody>(true);
  // Flight writes the transform directly, so the body must not answer to gravity or impulses.
  if (Engine::Rigidbody* body = _body.Get()) body->SetIsKinematic(true);
  _ropes.reserve(4);

  Engine::Rigidbody* blast = _explosionRigidbody.Get();
  // Without this body no hook is added and OnExplosionContact is never reached; hovering, ropes
  // and flight still work.
  if (!blast) {
    Engine::Debug::LogError("The drone " + gameObject()->name() + " has no explosion body: it never explodes.", this);
    return;
  }
  Engine::SceneObject* owner = blast->gameObject();
  auto* hook = owner->AddComponent<RBHook>();
  auto* group = owner->AddComponent<Characters::CollidersIgnoreGroup>();
  std::vector<Engine::Collider*> own;
  for (auto& c : _colliders)
    if (Engine::Collider* collider = c.Get()) own.push_back(collider);
  group->SetCollidersIgnoreMatrix(own, true);
  hook->CollisionEnter().Add(this, &Drone::OnExplosionContact);
  // Stays kinematic until StartTakeOff frees it.
  blast->SetIsKinematic(true);
}

void Drone::OnEnable() {
  // The authored type stands unless the property below is enabled and supplies another.
  _current = GetCurrentFlyValues();
  if (!_dynamicFlyOutType.Enabled) return;
  // The callback holds a Ref rather than a bare pointer, so a change that arrives after the drone
  // is gone does nothing.
  Engine::Ref<Drone> self = this;
  _flyOutSubscription.Subscribe(_dynamicFlyOutType.Value, this, [self] {
    if (Drone* d = self.Get()) d->ApplyFlyOutType(d->_dynamicFlyOutType.Value.Value());
  });
  // Applies the value the property already holds, without waiting for its first change.
  if (_dynamicFlyOutType.Value.HasReference()) ApplyFlyOutType(_dynamicFlyOutType.Value.Value());
}

// Drops both outside subscriptions. The flag makes it harmless for OnActorDeactivated to have run
// first, and only OnActorActivated adds the revival handler again.
void Drone::OnDisable() {
  _flyOutSubscription.Unsubscribe();
  if (_listensToRevival) {
    Hero::Player::sRevived.Remove(this, &Drone::OnRevived);
    _listensToRevival = false;
  }
}

// The timer and the tween act on the drone from outside its own updates, so both are stopped with
// it.
void Drone::OnDestroy() {
  if (_timer) _timer->Stop();
  if (_takeOffTween) _takeOffTween->StopIfAlive();
}

// Refuses changes once take-off has begun, so type and fly values stay fixed during a flight.
// Before that, 1 selects Kamikaze, while 0 or 7 selects FlyUp.
void Drone::ApplyFlyOutType(int value) {
  if (_takenOff || _flying) return;
  _flyOutType = TypeOf(value);
  _current = GetCurrentFlyValues();
}

void Drone::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                         const Ropes::ConnectedPoint& point, bool /*isNewConnection*/) {
  // Follows the newest rope even in mid-flight, while _direction stays as it was set at take-off.
  _rope = &rope;
  if (std::none_of(_ropes.begin(), _ropes.end(), [&](const auto& r) { return r.Get() == &rope; }))
    _ropes.emplace_back(&rope);
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh);
  if (ITutorialMarker* marker = TutorialMarkerOf(_tutorial.Get())) marker->Hide();
  // A rope that is not finite still gets its feedback mesh and hides the marker, but does not
  // launch the drone.
  if (_takenOff || !connection.IsFinite) return;

  // Toward the end farthest from the drone; end A on a tie.
  const Engine::Vector3 here = transform()->position();
  const Engine::Vector3 a = connection.A.OriginalPoint.WorldPoint();
  const Engine::Vector3 b = connection.B.OriginalPoint.WorldPoint();
  const Engine::Vector3 target = Engine::Math::Distance(b, here) > Engine::Math::Distance(a, here) ? b : a;
  const Engine::Vector3 offset = target - here;
  const float distance = Engine::Math::Magnitude(offset);
  // Unit length, so that _speed alone sets the pace: an offset of (0, 3, 4) has distance 5 and
  // gives (0, 0.6, 0.8).
  _direction = distance <= kMinTargetDistance ? Engine::Vector3(0.f) : offset / distance;
  StartTakeOff();
}

void Drone::UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& /*connection*/,
                           const Ropes::ConnectedPoint& /*point*/) {
  // Both ends may hang here; the rope leaves the set when it is untied.
  std::erase_if(_ropes, [&](const auto& r) { return r.Get() == &rope || !r.Get(); });
}

// Only marks the take-off and starts its effects; the drone does not move until FlyOff sets
// _flying.
void Drone::StartTakeOff() {
  _takenOff = true;
  if (Engine::Rigidbody* blast = _explosionRigidbody.Get()) blast->SetIsKinematic(false);
  if (auto* runner = _flyOffTween.Get()) TweeningExtentions::ConstructTweenAndPush(*runner, _takeOffTween, false);
  Characters::RaiseSound(_activationSound, this);
}

// Nothing in this class calls it; it is registered as a method so that the binding can reach it by
// name.
void Drone::FlyOff() {
  _flying = true;
  Engine::Ref<Drone> self = this;
  // One timer is created and reused. Each call stops it, loads the current duration and starts it
  // again, so a repeated call restarts the flight time.
  if (!_timer) {
    _timer = Timer::Create(
        0.f,
        [self](Timer&) {
          Drone* d = self.Get();
          if (!d) return;
          // Ends the movement, as FixedUpdate needs both flags.
          d->_takenOff = false;
          // A kamikaze keeps its ropes when the time runs out; they end in OnExplosionContact.
          if (d->_flyOutType != DroneFlyOutType::FlyUp) return;
          if (Ropes::Rope* rope = d->_rope.Get()) rope->DestroyConnectionAndReturnToPool();
        },
        nullptr, UpdateType::Update);
  }
  _timer->Stop();
  _timer->SetDuration(_current.FlyOffDuration);
  _timer->Start();
}

void Drone::FixedUpdate() {
  if (_exploded) return;
  const float dt = Engine::Time::fixedDeltaTime();
  if (Engine::Transform* model = _floatingModel.Get()) {
    // Only the model's local pose changes, so the bobbing never feeds into the flight path. With
    // the default radius it swings between 0.3 above and 0.3 below its origin.
    model->SetLocalPosition(Engine::Vector3(0.f, std::sin(_phase) * _floatingRadius, 0.f));
    model->SetLocalRotation(Engine::Math::AngleAxis(std::sin(_phase * _floatingRotationAmplitude) * _floatingDegrees,
                                                    Engine::Vector3(0.f, 0.f, 1.f)));
  }
  // Wrapping at a full turn keeps the sine continuous and the phase small. The roll runs at a
  // multiple of the phase, and the default of 2 also completes whole cycles at the wrap.
  _phase = std::fmod(_phase + dt * _floatingSpeed, kTwoPi);

  if (!_takenOff || !_flying) return;
  const Engine::Vector3 direction =
      _flyOutType == DroneFlyOutType::FlyUp ? Engine::Vector3(0.f, 1.f, 0.f) : _direction;
  transform()->SetPosition(transform()->position() + direction * dt * _speed);
  // Speed grows after the move, so the first step covers no distance. At acceleration 10 and a
  // step of 0.02 the second step moves at 0.2. The inner max keeps the clamp's bounds in order if
  // the authored maximum is negative.
  _speed = std::clamp(_speed + dt * _current.FlyOffAcceleration, 0.f, std::max(0.f, _current.FlyOffMaxSpeed));
}

void Drone::OnActorActivated() {
  if (ITutorialMarker* marker = TutorialMarkerOf(_tutorial.Get())) marker->Show();
  // Repeated activation must not add the handler twice.
  if (_listensToRevival) return;
  Hero::Player::sRevived.Add(this, &Drone::OnRevived);
  _listensToRevival = true;
}

void Drone::OnActorDeactivated() {
  if (!_listensToRevival) return;
  Hero::Player::sRevived.Remove(this, &Drone::OnRevived);
  _listensToRevival = false;
}

// Sends a drone that is still waiting straight up without any rope. Unlike StartTakeOff it leaves
// the explosion body kinematic and raises no sound.
void Drone::OnRevived() {
  if (_takenOff || _flying) return;
  _flyOutType = DroneFlyOutType::FlyUp;
  _takenOff = true;
  if (auto* runner = _flyOffTween.Get()) TweeningExtentions::ConstructTweenAndPush(*runner, _takeOffTween, false);
}

void Drone::EndRopes() {
  // Ending a rope unregisters it here: walk a copy.
  const std::vector<Engine::Ref<Ropes::Rope>> ropes = _ropes;
  for (const auto& r : ropes)
    if (Ropes::Rope* rope = r.Get()) rope->DestroyConnectionAndReturnToPool();
  _ropes.clear();
  // The timer callback must find no rope to end after this.
  _rope = nullptr;
}

void Drone::OnExplosionContact(const Engine::Collision& /*collision*/) {
  // The take-off flags are not tested, so a kamikaze whose flight time has run out still explodes
  // on contact.
  if (_exploded || _flyOutType != DroneFlyOutType::Kamikaze) return;
  EndRopes();
  // From here further contacts return early, FixedUpdate stops and Dead() reports true.
  _exploded = true;
  gameObject()->SetActive(false);
  const Engine::Vector3 here = transform()->position();
  if (Engine::Prefab* prefab = _grenadeTemplate.Get()) {
    Engine::SceneObject* made = Engine::Instantiate(prefab, here, Engine::Math::Identity(), nullptr);
    if (IExplosive* grenade = made ? made->GetComponent<IExplosive>() : nullptr) {
      // Damage and ignored colliders must be set before Explode, which goes off at once.
      grenade->SetDamage(Characters::Damage(_damage, true, here, this, false));
      std::vector<Engine::Collider*> own;
      for (auto& c : _colliders)
        if (Engine::Collider* collider = c.Get()) own.push_back(collider);
      grenade->SetCollidersIgnoreMatrix(own);
      grenade->Explode();
    } else {
      Engine::Debug::LogError("The drone " + gameObject()->name() + "'s grenade template carries no explosive.", this);
    }
    // The spawned object is removed even when it carries no IExplosive.
    if (made) Engine::Destroy(made);
  }
  Engine::Destroy(gameObject());
}

// Refuses all damage; only its own explosion makes the drone count as dead.
Characters::DamageResult Drone::TakeDamage(const Characters::Damage& damage) {
  return Characters::DamageResult::Fail(damage);
}

}  // namespace Game::Scripts::Runtime::Props
