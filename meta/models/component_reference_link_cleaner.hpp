#pragma once
// When its object is destroyed, sets the property to none, so that nothing
// keeps pointing at a destroyed component.

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime {

class ComponentReferenceLinkCleaner : public Engine::Component {
  ENGINE_OBJECT(ComponentReferenceLinkCleaner, Engine::Component)
 public:
  ComponentReferenceLinkCleaner() = default;
  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Component>> _source;
};

}  // namespace Game::Scripts::Runtime
