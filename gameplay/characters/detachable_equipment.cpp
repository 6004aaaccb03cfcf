/*
 * Lets a piece of equipment come off its parent when a rope attaches. The object starts kinematic;
 * RegisterRope asks for a rope mesh at the contact point and decides whether the connection
 * detaches it. Detach frees the body once, then tells listeners, from the instance event out to
 * the level-run one.
 */
#include "gameplay/characters/detachable_equipment.hpp"

#include "engine/player.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"
#include "meta/observers/level_run_events.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(DetachableEquipment, "Game.Scripts.Runtime.Characters.DetachableEquipment", "Game.Scripts.Runtime",
                .Field("_detachOnFiniteConnection", &DetachableEquipment::_detachOnFiniteConnection)
                .Field("_detachSound", &DetachableEquipment::_detachSound)
                .Field("_connectionConfig", &DetachableEquipment::_connectionConfig)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

DetachableEquipment::DetachedCallback DetachableEquipment::sDetached;

ENGINE_STATIC_RESET([] { DetachableEquipment::sDetached.Clear(); })

void DetachableEquipment::Awake() {
  _rigidbody = GetComponent<Engine::Rigidbody>();
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
}

void DetachableEquipment::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                                       const Ropes::ConnectedPoint& point, bool /*isNewConnection*/) {
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  Ropes::StaticRopeMesh* mesh = nullptr;
  Ropes::FeedbackUtility::TrySpawn(skin ? skin->SmallStaticMesh() : nullptr, point, mesh);
  // With the flag set, only a finite connection detaches; without it, any connection does.
  if (!_detachOnFiniteConnection || connection.IsFinite) Detach(point);
}

void DetachableEquipment::Detach(const Ropes::ConnectedPoint& point) {
  if (_isDetached) return;
  // Set before the events, so a listener that connects another rope cannot detach the object
  // twice.
  _isDetached = true;
  if (Engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(false);
  // Without a rigidbody the object is still unparented and announced.
  transform()->SetParent(nullptr, true);
  RaiseSound(_detachSound, this);
  _detached.Raise(this, point);
  sDetached.Raise(this, point);
  GameObservers::LevelRunEvents::DetachableEquipmentDetached().Raise();
}

}  // namespace Game::Scripts::Runtime::Characters
