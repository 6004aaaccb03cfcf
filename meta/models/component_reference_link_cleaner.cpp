/*
 * Clears a shared component property at the end of its object's life.
 */
#include "meta/models/component_reference_link_cleaner.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(ComponentReferenceLinkCleaner, "Game.Scripts.Runtime.ComponentReferenceLinkCleaner",
                "Game.Scripts.Runtime", .Field("_source", &ComponentReferenceLinkCleaner::_source))

void ComponentReferenceLinkCleaner::OnDestroy() {
  // The check skips a property bound to nothing; otherwise its value is cleared, whichever
  // component it holds.
  if (_source.HasReference()) _source.SetValue(Engine::Ref<Engine::Component>());
}

}  // namespace Game::Scripts::Runtime
