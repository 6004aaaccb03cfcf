/*
 * Publishes the component's authored list and its "Invoke" method by name, then sends the listed
 * requests in order when invoked.
 */
#include "binding/components/shared_content_requester.hpp"

#include "engine/ui/authored_event.hpp"

namespace Tarnwick::SharedContents::Runtime {

ENGINE_REGISTER(SharedContentRequester, "Tarnwick.SharedContents.Runtime.SharedContentRequester",
                "Tarnwick.SharedContents.Runtime", .Field("_requests", &SharedContentRequester::_requests))

namespace {
// Authored events pass a value along, which is ignored here because Invoke takes no argument.
[[maybe_unused]] const bool methods = Engine::UI::AuthoredEvent::RegisterMethod<SharedContentRequester>(
    "Invoke", [](SharedContentRequester& requester, const Engine::Value&) { requester.Invoke(); });
}

void SharedContentRequester::Invoke() const {
  for (const GenericSharedContentRequest& request : _requests) request.GenericInvoke();
}

}  // namespace Tarnwick::SharedContents::Runtime
