#pragma once
// Where a character's effects and bar go: the top centre of its physics rig.

#include "gameplay/characters/active_ragdoll.hpp"

namespace Game::Scripts::Runtime::Characters {

// The centre of the physics rig's bounds raised by their half height; the
// module's own position without a rig.
inline Engine::Vector3 PhysicsRigTop(const CharacterModule& module) {
  if (const ActiveRagdoll* ragdoll = module.Ragdoll())
    if (const RigController* rig = ragdoll->PhysicsRig()) {
      const Engine::Bounds bounds = rig->Bounds();
      return bounds.center + Engine::Vector3(0.f, bounds.extents.y, 0.f);
    }
  return module.transform()->position();
}

}  // namespace Game::Scripts::Runtime::Characters
