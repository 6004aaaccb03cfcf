/*
 * Pieces are held kinematic from Start on. A finite rope frees its own piece and raises that
 * piece's event; the cage, which subscribes in OnActorActivated, answers in DestructCage by
 * pushing the pieces still held, then plays the sound, tries the key drop and raises its own
 * event.
 */
#include "gameplay/props/cage.hpp"

#include "gameplay/ropes/rope.hpp"
#include "meta/keys/keys.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(CageElement, "Game.Scripts.Runtime.Props.CageElement", "Game.Scripts.Runtime",
                .Field("_rigidbody", &CageElement::_rigidbody)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

ENGINE_REGISTER(Cage, "Game.Scripts.Runtime.Props.Cage", "Game.Scripts.Runtime",
                .Field("_forcePoint", &Cage::_forcePoint)
                .Field("_forceValue", &Cage::_forceValue)
                .Field("_forceRadius", &Cage::_forceRadius)
                .Field("_keyDropPoint", &Cage::_keyDropPoint)
                .Field("_openCageSound", &Cage::_openCageSound))

namespace {
// The authored force is in hundreds of the physics force.
constexpr float kForceScale = 100.f;
}  // namespace

void CageElement::Start() {
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

// The kinematic flag doubles as the state: a body that is no longer kinematic counts as freed, and
// false also covers a missing body.
bool CageElement::Destruct() {
  Engine::Rigidbody* body = _rigidbody.Get();
  if (!body || !body->isKinematic()) return false;
  body->SetIsKinematic(false);
  return true;
}

void CageElement::ExplosiveDestruct(const Engine::Vector3& centre, float force, float radius) {
  if (!Destruct()) return;
  // Destruct returned true, so the body exists. The cage's default force of 10 becomes 10 * 100 =
  // 1000.
  _rigidbody.Get()->AddExplosionForce(force * kForceScale, centre, radius, 0.f, Engine::ForceMode::Force);
}

void CageElement::RegisterRope(Ropes::Rope& /*rope*/, const Ropes::RopeConnectionPair& connection,
                               const Ropes::ConnectedPoint& /*point*/, bool /*isNewConnection*/) {
  Engine::Rigidbody* body = _rigidbody.Get();
  if (!body || !body->isKinematic() || !connection.IsFinite) return;
  // Freed before the event, the roped piece is no longer kinematic when the cage makes its pass,
  // so it falls without a push.
  Destruct();
  _onDestructedByRope.Raise();
}

void Cage::OnActorActivated() {
  // A repeated activation drops the old subscriptions first, so no piece is listened to twice.
  Unsubscribe();
  _elements.clear();
  for (CageElement* element : GetComponentsInChildren<CageElement>(true)) {
    _elements.emplace_back(element);
    element->onDestructedByRope().Add(this, &Cage::DestructCage);
  }
  _collected = true;
}

void Cage::Unsubscribe() {
  for (auto& element : _elements)
    if (CageElement* e = element.Get()) e->onDestructedByRope().Remove(this, &Cage::DestructCage);
}

void Cage::OnDestroy() { Unsubscribe(); }

void Cage::DestructCage() {
  if (_destructed_ || !_collected) return;
  // Set before any sound, key drop or event, so a call that comes back in from one of them returns
  // at once.
  _destructed_ = true;
  Engine::Transform* point = _forcePoint.Get();
  const Engine::Vector3 centre = point ? point->position() : transform()->position();
  for (auto& element : _elements)
    if (CageElement* e = element.Get()) e->ExplosiveDestruct(centre, _forceValue, _forceRadius);
  Characters::RaiseSound(_openCageSound, this);
  if (Keys::KeyDropPoint* drop = _keyDropPoint.Get()) drop->TryDrop();
  _destructed.Raise();
}

}  // namespace Game::Scripts::Runtime::Props
