/*
 * Claims a bound value for the first component to wake and empties it when that component is
 * destroyed.
 */
#include "framework/core/modular_singleton.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER(ModularSingleton, "Tarnwick.Components.Runtime.ModularSingleton", "Tarnwick.Components.Runtime",
                .Field("_persistent", &ModularSingleton::_persistent)
                .Field("_identifier", &ModularSingleton::_identifier)
                .Field("_onInitialize", &ModularSingleton::_onInitialize))

using SceneManagement::Runtime::ReadValue;
using SceneManagement::Runtime::WriteValue;

void ModularSingleton::Awake() {
  // A handle to a destroyed component reads none, so a leftover one does not block a new instance.
  if (ReadValue(_identifier).Get()) {
    Engine::Destroy(gameObject());
    return;
  }
  WriteValue(_identifier, Engine::Ref<Engine::Component>(this));
  if (_persistent) Engine::DontDestroyOnLoad(gameObject());
  // Invoked last, so listeners already find this instance in the bound value.
  _onInitialize.Invoke();
}

void ModularSingleton::OnDestroy() {
  if (!_identifier) return;
  // The held handle reads none by now, so compare identities.
  const Engine::Ref<Engine::Component>& held = ReadValue(_identifier);
  // A rejected duplicate is destroyed too; this check keeps it from clearing the live instance's
  // entry.
  if (held.rawIndex() == slotIndex() && held.rawGeneration() == slotGeneration())
    WriteValue(_identifier, Engine::Ref<Engine::Component>());
}

}  // namespace Tarnwick::Components::Runtime
