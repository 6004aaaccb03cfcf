/*
 * Writes the show and hide request counts of the referenced shared-content element to the log when
 * asked, and raises an error when the reference is of another kind.
 */
#include "meta/ui/shared_content_debugger.hpp"

#include <fmt/format.h>

#include "binding/components/shared_content_element_property.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(SharedContentDebugger, "Game.Scripts.Runtime.UI.SharedContentDebugger", "Game.Scripts.Runtime",
                .Method("Debug", &SharedContentDebugger::Debug)
                .Field("_property", &SharedContentDebugger::_property))

void SharedContentDebugger::Debug() {
  // The cast gives null for an empty reference as well as for a property of another type, so both
  // end in the error below.
  auto* element =
      dynamic_cast<Tarnwick::SharedContents::Runtime::SharedContentElementProperty*>(_property.Reference().get());
  if (!element)
    throw Engine::InvalidOperationError("SharedContentDebugger: the property is not a shared-content element property");
  Engine::Debug::Log(fmt::format("SharedContentDebugger: {0}: {1} show requests, {2} hide requests", element->name(),
                                 element->ShowRequests(), element->HideRequests()),
                     this);
}

}  // namespace Game::Scripts::Runtime::UI
