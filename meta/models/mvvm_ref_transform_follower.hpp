#pragma once
// Every frame after the regular updates, moves its object to the world
// position of the component its reference resolves to (rotation and scale
// are not followed); nothing while it resolves to none.

#include "binding/ui/component_reference.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime {

class MVVMRefTransformFollower : public Engine::Component {
  ENGINE_OBJECT(MVVMRefTransformFollower, Engine::Component)
 public:
  MVVMRefTransformFollower() = default;
  void LateUpdate() override;

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Component> _target;
};

}  // namespace Game::Scripts::Runtime
