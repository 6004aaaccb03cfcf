#pragma once
// Four static events around the frame's update phase and every physics step,
// for plain code without a component.

#include "engine/event.hpp"

namespace Pellory::Core::Runtime {

class StaticPlayerLoop {
 public:
  // Markers naming the inserted steps.
  struct RunBeforeUpdate {};
  struct RunAfterUpdate {};
  struct RunBeforeFixedUpdate {};
  struct RunAfterFixedUpdate {};

  static Engine::Event<>& BeforeUpdate();
  static Engine::Event<>& AfterUpdate();
  static Engine::Event<>& BeforeFixedUpdate();
  static Engine::Event<>& AfterFixedUpdate();

  // Inserts the steps into the frame loop; runs after the code is loaded.
  static void Init();
};

}  // namespace Pellory::Core::Runtime
