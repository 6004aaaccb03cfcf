#pragma once
// Makes a group's own colliders ignore a set of other colliders (a weapon
// ignores its holder's body, a grenade its thrower).

#include <vector>

#include "engine/physics/collider.hpp"

namespace Game::Scripts::Runtime::Characters {

class CollidersIgnoreGroup final : public Engine::Component {
  ENGINE_OBJECT(CollidersIgnoreGroup, Engine::Component)
 public:
  CollidersIgnoreGroup() = default;

  // The colliders of the group's object and its active descendants when it was created.
  const std::vector<Engine::Ref<Engine::Collider>>& OwnColliders() const { return _ownColliders; }
  const std::vector<Engine::Ref<Engine::Collider>>& IgnoredColliders() const { return _ignoredColliders; }

  // With resetPrevious, the current ignored set is restored and emptied
  // first; then every given collider joins the set and every own collider
  // ignores every ignored one.
  void SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders, bool resetPrevious);
  // Ignores (or again considers) collisions between every own collider and
  // every ignored one that still exists.
  void SetCollidersIgnoreMatrix(bool ignore);
  void ResetIgnoreMatrixAndClearColliders();
  void SetColliderIgnore(Engine::Collider* collider, bool ignore);

  void Awake() override;

 private:
  // Sets of handles, each collider once, in the order they came.
  std::vector<Engine::Ref<Engine::Collider>> _ownColliders;
  std::vector<Engine::Ref<Engine::Collider>> _ignoredColliders;
};

}  // namespace Game::Scripts::Runtime::Characters
