/*
 * Carries a grenade from leaving its pool to its blast and back. OnGetInPool arms it; after that
 * the timer started by StartExplodeTimer or, where hits are enabled, a touched damagable leads to
 * Explode. Explode disarms it, damages and pushes what the overlap finds, raises the sound and
 * returns it to the pool. OnReleaseInPool then restores the rotation freeze, drops the collider
 * ignores and tells listeners. The _armed flag joins these paths: the first to reach Explode wins
 * and later calls do nothing.
 */
#include "gameplay/props/grenade.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "binding/audio/audio_manager.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/time.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Grenade::Settings, "Game.Scripts.Runtime.Props.Grenade+Settings", "Game.Scripts.Runtime",
                .Field("ExplosionRadius", &Grenade::Settings::ExplosionRadius)
                .Field("ExplosionDelay", &Grenade::Settings::ExplosionDelay)
                .Field("ExplosionForce", &Grenade::Settings::ExplosionForce)
                .Field("ExplosionUpMod", &Grenade::Settings::ExplosionUpMod)
                .Field("ExplosionMode", &Grenade::Settings::ExplosionMode))

ENGINE_REGISTER(Grenade::SoundByDistance, "Game.Scripts.Runtime.Props.Grenade+SoundByDistance",
                "Game.Scripts.Runtime",
                .Field("_event", &Grenade::SoundByDistance::_event)
                .Field("_mod", &Grenade::SoundByDistance::_mod))

ENGINE_REGISTER(Grenade, "Game.Scripts.Runtime.Props.Grenade", "Game.Scripts.Runtime",
                .Field("_settings", &Grenade::_settings)
                .Field("_explosionByHit", &Grenade::_explosionByHit)
                .Field("_explosionFXPool", &Grenade::_explosionFXPool)
                .Field("_trail", &Grenade::_trail)
                .Field("_clickTimerData", &Grenade::_clickTimerData)
                .Field("_explosionSound", &Grenade::_explosionSound)
                .Field("_renderer", &Grenade::_renderer)
                .Field("_blinkSlot", &Grenade::_blinkSlot)
                .Field("_blinkColorProp", &Grenade::_blinkColorProp)
                .Field("_blinkFromTime", &Grenade::_blinkFromTime)
                .Field("_blinkColor", &Grenade::_blinkColor)
                .Field("_blinkInterval", &Grenade::_blinkInterval)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>()
                .Implements<IExplosive>())

namespace {

// One blast at a time: every grenade shares the overlap buffer and the sets
// of what it already met, so a blast allocates nothing.
struct BlastScratch {
  // OverlapSphereNonAlloc fills only the first count slots, so entries past that must not be read.
  std::array<Engine::Collider*, Grenade::kOverlapCapacity> colliders{};
  std::vector<Characters::IDamagable*> damagables;
  std::vector<Engine::Rigidbody*> bodies;
  BlastScratch() {
    damagables.reserve(Grenade::kOverlapCapacity);
    bodies.reserve(Grenade::kOverlapCapacity);
  }
};

// Built on the first call and kept from then on, so the reserved capacity is paid for once.
BlastScratch& Scratch() {
  static BlastScratch scratch;
  return scratch;
}

// A linear search is enough here, since a blast adds at most kOverlapCapacity entries to either
// list.
template <typename T>
bool Contains(const std::vector<T*>& set, T* item) {
  return std::find(set.begin(), set.end(), item) != set.end();
}

// Without a hero this gives the world origin, so distances to the hero are then measured from
// there.
Engine::Vector3 HeroPosition() {
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  return hero ? hero->transform()->position() : Engine::Vector3(0.f);
}

}  // namespace

void Grenade::SoundByDistance::Invoke(const Engine::Vector3& targetPosition, const Engine::Object* context) {
  if (!_event.Enabled) return;
  Characters::RaiseSound(_event, context);
  // The modifier works on the last audio source, so the sound has to be raised first and no other
  // sound may come between the two calls.
  _mod.Calculate(Tarnwick::Core::Runtime::Audio::AudioManager::LastAudioSource(),
                 Engine::Math::Magnitude(HeroPosition() - targetPosition));
}

Engine::Vector3 Grenade::Velocity() const {
  Engine::Rigidbody* body = _rigidbody.Get();
  return body ? body->velocity() : Engine::Vector3(0.f);
}

void Grenade::SetVelocity(const Engine::Vector3& velocity) {
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(velocity);
}

// Caches the components and the rest colour that SetBlinkColor later returns to. The property
// block has to be read before its colour is, and the colour needs the property id first.
void Grenade::Awake() {
  _ignoreGroup = GetComponent<Characters::CollidersIgnoreGroup>();
  if (Engine::Renderer* renderer = _renderer.Get()) {
    try {
      renderer->GetPropertyBlock(_block, _blinkSlot);
    } catch (const std::exception& e) {
      // Authored with a slot the renderer lacks: the grenade works, unlit.
      Engine::Debug::LogException(e, this);
      // With the reference cleared, SetBlinkColor skips the renderer and does not try the bad slot
      // again.
      _renderer = nullptr;
    }
  }
  _blinkPropertyId = Engine::Shader::PropertyToID(_blinkColorProp);
  _restColor = _block.GetColor(_blinkPropertyId);
  _currentColor = _restColor;
  _rigidbody = GetComponent<Engine::Rigidbody>();
}

void Grenade::OnEnable() {
  if (!_clickTimerData.Enabled) return;
  // The position callback holds a Ref and looks the grenade up on each call, so a simulation that
  // outlives the grenade gets the origin, not a dangling pointer. The two handles are filled here
  // for OnDisable to stop.
  _clickTimerData.Value.BeginSimulation(
      *this, [self = Engine::Ref<Grenade>(this)] {
        Grenade* grenade = self.Get();
        return grenade ? grenade->transform()->position() : Engine::Vector3(0.f);
      },
      &HeroPosition, _ticking, _tickingVolume);
}

void Grenade::OnDisable() {
  StopCoroutine(_ticking);
  StopCoroutine(_tickingVolume);
  _ticking.Reset();
  _tickingVolume.Reset();
}

void Grenade::OnGetInPool() {
  // Starts the one-second grace period that OnTriggerEnter checks.
  _takenTime = Engine::Time::time();
  _armed = true;
  if (_trail.Enabled) {
    // Drops the points left from the previous flight, which would otherwise still be drawn.
    if (Engine::TrailRenderer* trail = _trail.Value.Get()) trail->Clear();
  }
  // The previous use may have ended on the blink colour.
  SetBlinkColor(_restColor);
}

// Undoes what a use changed before anyone is told: a rope frees the rotation, and a throw sets
// collider ignores. Listeners of the event therefore see a grenade already disarmed and reset.
void Grenade::OnReleaseInPool() {
  _armed = false;
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  ResetCollidersIgnoreMatrix();
  _releasedToPool.Raise(this);
}

// Shows the rope skin's small mesh at the connection and lets the body rotate freely.
// UnregisterRope does nothing, so the rotation stays free until OnReleaseInPool freezes it again.
void Grenade::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& /*connection*/,
                           const Ropes::ConnectedPoint& point, bool /*isNewConnection*/) {
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh);
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetConstraints(Engine::RigidbodyConstraints::None);
}

bool Grenade::ExplodesByHit() const {
  try {
    return _explosionByHit.Value();
  } catch (const std::exception&) {
    return false;  // a provider bound to nothing reads as unset
  }
}

void Grenade::OnTriggerEnter(Engine::Collider& other) {
  // Contacts within the first second are ignored: a grenade taken at 10.0 does nothing on a touch
  // at 10.8 but explodes on one at 11.2.
  if (!_armed || !ExplodesByHit() || !(Engine::Time::time() - _takenTime > 1.f)) return;
  auto* provider = other.GetComponentInParent<Characters::IDamagableProvider>();
  if (provider && provider->GetDamagable()) Explode();
}

// Stops a running timer first, so a second call restarts the delay and does not leave two timers
// counting.
void Grenade::StartExplodeTimer() {
  StopCoroutine(_explodeTimer);
  _explodeTimer = StartCoroutine(ExplodeTimer());
}

// Counts up once per frame until the delay is over, then explodes. The delay is read anew each
// frame, so a changed setting affects a running timer, and a delay of zero or less explodes on the
// first pass.
Engine::Routine Grenade::ExplodeTimer() {
  float elapsed = 0.f;
  float blinkTime = 0.f;
  bool blinkState = false;
  for (;;) {
    const float delay = _settings.ExplosionDelay;
    if (elapsed >= delay) {
      // The handle is emptied before the blast because Explode stops any timer it still finds,
      // which here would be the very routine that is calling it.
      _explodeTimer.Reset();
      Explode();
      co_return;
    }
    const float progress = delay > 0.f ? std::clamp(elapsed / delay, 0.f, 1.f) : 0.f;
    const float dt = Engine::Time::deltaTime();
    elapsed += dt;
    blinkTime += dt;
    // The threshold is a share of the delay: with a delay of 2 and a _blinkFromTime of 0.5,
    // toggling can begin once more than 1 second has passed.
    if (progress > _blinkFromTime && blinkTime >= _blinkInterval) {
      SetBlinkColor(blinkState ? _blinkColor : _restColor);
      blinkState = !blinkState;
      // Keeps the remainder so the rhythm does not drift: 0.52 with an interval of 0.5 leaves
      // 0.02. An interval of zero toggles every frame, and the guard keeps fmod from producing a
      // NaN that would fail each later comparison.
      blinkTime = _blinkInterval > 0.f ? std::fmod(blinkTime, _blinkInterval) : 0.f;
    }
    co_await Engine::NextFrame{};
  }
}

// Records the colour even without a renderer, so CurrentColor stays right for a grenade that
// cannot show it.
void Grenade::SetBlinkColor(const Engine::Color& color) {
  _currentColor = color;
  _block.SetColor(_blinkPropertyId, color);
  if (Engine::Renderer* renderer = _renderer.Get()) renderer->SetPropertyBlock(_block, _blinkSlot);
}

void Grenade::Explode() {
  if (!_armed) return;
  // Disarmed first: a grenade outside any pool stays where it is after the
  // blast and must not blow up twice.
  _armed = false;
  // Reached with a live timer when a hit or an outside call sets the grenade off early.
  if (_explodeTimer) {
    StopCoroutine(_explodeTimer);
    _explodeTimer.Reset();
  }
  const Engine::Vector3 position = transform()->position();
  if (_explosionFXPool.IsValid()) {
    // A failing effect is only logged, so the damage, the push and the return to the pool still
    // happen.
    try {
      if (auto* effect = _explosionFXPool.Get()) {
        effect->transform()->SetPosition(position);
        if (Engine::ParticleSystem* system = effect->ParticleSystem()) system->Play();
      }
    } catch (const std::exception& e) {
      Engine::Debug::LogException(e, this);
    }
  }

  BlastScratch& scratch = Scratch();
  const int count = Engine::Physics::OverlapSphereNonAlloc(position, _settings.ExplosionRadius, scratch.colliders);
  scratch.damagables.clear();
  scratch.bodies.clear();
  // A target can own several colliders, so damage is dealt once per damagable and force applied
  // once per body: three colliders on one character with one body give one hit and one push.
  // Colliders with no damagable are still pushed if they have a body.
  for (int i = 0; i < count; ++i) {
    Engine::Collider* collider = scratch.colliders[static_cast<std::size_t>(i)];
    if (!collider) continue;
    auto* provider = collider->GetComponentInParent<Characters::IDamagableProvider>();
    Characters::IDamagable* damagable = provider ? provider->GetDamagable() : nullptr;
    if (damagable && !Contains(scratch.damagables, damagable)) {
      scratch.damagables.push_back(damagable);
      Characters::Damage damage = Characters::Damage::WithPosition(_damage, position);
      damage.Agent = Engine::Ref<Engine::Object>(this);
      // Refused damage also skips the push for this collider.
      if (!damagable->TakeDamage(damage).Successful) continue;
    }
    Engine::Rigidbody* body = collider->attachedRigidbody();
    if (!body || Contains(scratch.bodies, body)) continue;
    scratch.bodies.push_back(body);
    body->AddExplosionForce(_settings.ExplosionForce, position, _settings.ExplosionRadius, _settings.ExplosionUpMod,
                            _settings.ExplosionMode);
  }
  // What was met may be gone by the next blast.
  scratch.damagables.clear();
  scratch.bodies.clear();
  scratch.colliders.fill(nullptr);

  if (_explosionSound.Enabled) _explosionSound.Value.Invoke(position, this);
  // Comes last because the release resets the grenade and notifies listeners, which may reuse it.
  ReturnToPool();
}

void Grenade::SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders) {
  if (Characters::CollidersIgnoreGroup* group = _ignoreGroup.Get()) group->SetCollidersIgnoreMatrix(colliders, true);
}

void Grenade::ResetCollidersIgnoreMatrix() {
  if (Characters::CollidersIgnoreGroup* group = _ignoreGroup.Get()) group->ResetIgnoreMatrixAndClearColliders();
}

}  // namespace Game::Scripts::Runtime::Props
