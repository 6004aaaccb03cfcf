#pragma once
// Logs how many show and hide requests a shared-content element property
// holds; content calls Debug (a button or an animation event).

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime::UI {

class SharedContentDebugger : public Engine::Component {
  ENGINE_OBJECT(SharedContentDebugger, Engine::Component)
 public:
  SharedContentDebugger() = default;

  // "SharedContentDebugger: <member>: <n> show requests, <m> hide requests".
  // A property that is not a shared-content element property raises
  // InvalidOperationError.
  void Debug();

  // Authored.
  Tarnwick::MVVM::Runtime::Property<> _property;
};

}  // namespace Game::Scripts::Runtime::UI
