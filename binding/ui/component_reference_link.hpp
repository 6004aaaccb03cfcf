#pragma once
// Publishes a component into a data-model property of component type, so
// that component references reading that property find it.

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"

namespace Tarnwick::Core::Runtime {

class ComponentReferenceLink : public Engine::Component {
  ENGINE_OBJECT(ComponentReferenceLink, Engine::Component)
 public:
  ComponentReferenceLink() = default;

  // Writes _target into _source (the member notifies on a change). An
  // unbound _source raises NullReferenceError.
  void SetReference();
  // Writes none into _source when it holds _target; leaves a component
  // published by another link in place.
  void RemoveReference();

  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Engine::Component> _target;
  MVVM::Runtime::Property<Engine::Ref<Engine::Component>> _source;
  bool _autoReference = true;         // publish when enabled
  bool _autoRemoveReference = false;  // withdraw when disabled
};

}  // namespace Tarnwick::Core::Runtime
