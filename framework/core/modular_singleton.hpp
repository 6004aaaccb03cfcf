#pragma once
// Keeps one live component in a value that content binds to a data-model
// property, so that bound content can reach it. A second one that wakes
// while the first lives removes its own object.

#include "engine/component.hpp"
#include "engine/ui/authored_event.hpp"
#include "framework/core/value_source.hpp"

namespace Tarnwick::Components::Runtime {

class ModularSingleton final : public Engine::Component {
  ENGINE_OBJECT(ModularSingleton, Engine::Component)
 public:
  ModularSingleton() = default;

  void Awake() override;
  void OnDestroy() override;

  bool _persistent = false;
  // Where the live instance is kept.
  SceneManagement::Runtime::ValueSourcePtr<Engine::Ref<Engine::Component>> _identifier;
  // Authored calls (and code listeners), run once when this component
  // becomes the instance.
  Engine::UI::AuthoredEvent _onInitialize;
};

}  // namespace Tarnwick::Components::Runtime
