/*
 * Writes a component into a model property on enable and can withdraw it on disable, each step
 * under its own flag.
 */
#include "binding/ui/component_reference_link.hpp"

namespace Tarnwick::Core::Runtime {

ENGINE_REGISTER(ComponentReferenceLink, "Tarnwick.Core.Runtime.ComponentReferenceLink", "Tarnwick.MVVM.Runtime",
                .Field("_target", &ComponentReferenceLink::_target)
                .Field("_source", &ComponentReferenceLink::_source)
                .Field("_autoReference", &ComponentReferenceLink::_autoReference)
                .Field("_autoRemoveReference", &ComponentReferenceLink::_autoRemoveReference))

void ComponentReferenceLink::SetReference() { _source.SetValue(_target); }

void ComponentReferenceLink::RemoveReference() {
  // If this link wrote X and another has since written Y, the comparison fails and Y stays.
  if (_source.Value() == _target) _source.SetValue(nullptr);
}

void ComponentReferenceLink::OnEnable() {
  if (_autoReference) SetReference();
}

void ComponentReferenceLink::OnDisable() {
  if (_autoRemoveReference) RemoveReference();
}

}  // namespace Tarnwick::Core::Runtime
