/*
 * Builds the scene's service locator at wake by collecting the marked components below the
 * registry, and publishes it through one process-wide pointer.
 */
#include "meta/ui/scene_service_registry.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(SceneServiceRegistry, "Game.Scripts.Runtime.UI.SceneServiceRegistry", "Game.Scripts.Runtime", )

namespace Services = Tarnwick::Core::Runtime::ServiceLocatorPattern;

std::shared_ptr<SceneServiceRegistry::Locator>& SceneServiceRegistry::ServiceLocator() {
  static std::shared_ptr<Locator> locator;
  return locator;
}

ENGINE_STATIC_RESET([] { SceneServiceRegistry::ServiceLocator().reset(); })

void SceneServiceRegistry::Awake() {
  auto locator = std::make_shared<Services::ServiceLocator>();
  // Published before it is filled, so services registered before a refused duplicate can still be
  // found.
  ServiceLocator() = locator;
  for (ISceneService* service : gameObject()->GetComponentsInChildren<ISceneService>(false)) {
    // The marker class does not derive from Component, so this is a cast across the object; a
    // service that is no component is skipped.
    auto* component = dynamic_cast<Engine::Component*>(service);
    if (!component) continue;
    Services::Service entry;
    // TryGet casts the stored pointer back to exactly this handle type, so both places must change
    // together.
    entry.object = std::make_shared<Engine::Ref<Engine::Component>>(component);
    entry.runtimeType = &component->GetType();
    locator->Register(entry.runtimeType, std::move(entry));
  }
}

}  // namespace Game::Scripts::Runtime::UI
