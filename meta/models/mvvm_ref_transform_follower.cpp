/*
 * Keeps an object at the position of a referenced component.
 */
#include "meta/models/mvvm_ref_transform_follower.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(MVVMRefTransformFollower, "Game.Scripts.Runtime.MVVMRefTransformFollower", "Game.Scripts.Runtime",
                .Field("_target", &MVVMRefTransformFollower::_target))

void MVVMRefTransformFollower::LateUpdate() {
  // The reference is resolved anew on each call, so a changed target is followed from the next
  // LateUpdate.
  if (Engine::Component* target = _target.Reference()) transform()->SetPosition(target->transform()->position());
}

}  // namespace Game::Scripts::Runtime
