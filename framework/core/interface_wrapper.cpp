/*
 * Before serialization, swaps a referenced scene object for its first live component that fits the
 * interface, then flags a reference that still does not fit; an empty one is not flagged.
 */
#include "framework/core/interface_wrapper.hpp"

namespace Tarnwick::Common::Runtime {

void InterfaceWrapperBase::OnBeforeSerialize() {
  if (auto* obj = dynamic_cast<Engine::SceneObject*>(_reference.Get())) {
    for (auto& c : obj->components())
      if (!c->destroyed() && Implements(c.get())) {
        _reference = Engine::Ref<Engine::Object>(c.get());
        break;
      }
  }
  Engine::Object* o = _reference.Get();
  _isInvalid = o ? !Implements(o) : false;
}

}  // namespace Tarnwick::Common::Runtime
