#pragma once
// Sends authored shared-content requests; meant for buttons and animation
// events ("Invoke" is callable from authored events).

#include <vector>

#include "engine/component.hpp"
#include "binding/components/shared_content_request.hpp"

namespace Tarnwick::SharedContents::Runtime {

class SharedContentRequester : public Engine::Component {
  ENGINE_OBJECT(SharedContentRequester, Engine::Component)
 public:
  SharedContentRequester() = default;

  // Each request with its own type, in order.
  void Invoke() const;

  // Authored.
  std::vector<GenericSharedContentRequest> _requests;
};

}  // namespace Tarnwick::SharedContents::Runtime
