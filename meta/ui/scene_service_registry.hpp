#pragma once
// A per-scene service locator: when the registry wakes it replaces the
// process-wide ServiceLocator() with a new one holding every ISceneService
// component on its object and on the active objects below it, in hierarchy
// order, each under its concrete class. Services are kept by handle, so a
// destroyed one reads as none:
//
//   BonusCarouselPanel* panel = nullptr;
//   if (SceneServiceRegistry::TryGet(panel)) ...
//
// A second service of one class is refused by the locator ("Service of type
// {0} is already registered"), which ends the registration there.

#include <memory>

#include "engine/component.hpp"
#include "framework/core/service_locator.hpp"

namespace Game::Scripts::Runtime::UI {

// The marker of components a SceneServiceRegistry registers.
class ISceneService {
 public:
  virtual ~ISceneService() = default;
};

class SceneServiceRegistry : public Engine::Component {
  ENGINE_OBJECT(SceneServiceRegistry, Engine::Component)
 public:
  using Locator = Tarnwick::Core::Runtime::ServiceLocatorPattern::IServiceLocator;

  SceneServiceRegistry() = default;
  void Awake() override;

  // The locator of the registry that woke last; none before any.
  static std::shared_ptr<Locator>& ServiceLocator();

  // The live service registered under T, or none.
  template <typename T>
  static bool TryGet(T*& service) {
    service = nullptr;
    const std::shared_ptr<Locator>& locator = ServiceLocator();
    Tarnwick::Core::Runtime::ServiceLocatorPattern::Service found;
    if (!locator || !locator->TryGet(&Engine::TypeOf<T>(), found)) return false;
    // Component entries are the registry's handles.
    if (!found.runtimeType || !Engine::TypeOf<Engine::Component>().IsAssignableFrom(*found.runtimeType)) return false;
    service = dynamic_cast<T*>(static_cast<Engine::Ref<Engine::Component>*>(found.object.get())->Get());
    return service != nullptr;
  }
};

}  // namespace Game::Scripts::Runtime::UI
