/*
 * Builds one static registry of service components, keyed by the address of their runtime type
 * descriptor. The hub's Awake replaces the registry, gathers the services among its children, then
 * registers and initialises them in turn. The registry is not owned by the hub, so it stays until
 * the next Awake or a Reset.
 */
#include "integrations/game/integration_manager.hpp"

#include <algorithm>
#include <memory>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Integrations {

void ComponentRegistry::Register(Engine::Component* service) {
  if (!service) throw Engine::ArgumentNullError("service");
  const Engine::TypeInfo* type = &service->GetType();
  auto it = services_.find(type);
  // Only a live service of the same class blocks the registration. An entry whose service was
  // destroyed holds an empty handle and is overwritten below.
  if (it != services_.end() && it->second)
    throw Engine::ArgumentError("Service of type " + type->fullName + " is already registered");
  services_[type] = Engine::Ref<Engine::Component>(service);
}

Engine::Component* ComponentRegistry::Find(const Engine::TypeInfo& type) const {
  // The match is on the exact class: a service registered as a derived type is not found by asking
  // for its base.
  auto it = services_.find(&type);
  return it == services_.end() ? nullptr : it->second.Get();
}

void ComponentRegistry::ThrowNotRegistered(const Engine::TypeInfo& type) {
  throw Engine::KeyNotFoundError("Service of type " + type.fullName + " is not registered");
}

std::vector<Engine::Component*> ComponentRegistry::Services() const {
  std::vector<Engine::Component*> out;
  // Entries of destroyed services remain in the map, so they are skipped here.
  for (const auto& [type, ref] : services_)
    if (Engine::Component* c = ref.Get()) out.push_back(c);
  return out;
}

ENGINE_REGISTER(IntegrationService, "Game.Scripts.Integrations.NEW.IntegrationService", "Game.Scripts.Integrations")
ENGINE_REGISTER(IntegrationsMarker, "Game.Scripts.Integrations.IntegrationsMarker", "Game.Scripts.Integrations")

}  // namespace Game::Scripts::Integrations

namespace Game::Scripts::Integrations::NEW {

namespace {
// Function-local storage is built on first use, so access does not depend on the order in which
// static objects of different source files are initialised.
std::unique_ptr<ComponentRegistry>& Registry() {
  static std::unique_ptr<ComponentRegistry> registry;
  return registry;
}
}  // namespace

ENGINE_REGISTER(IntegrationManager, "Game.Scripts.Integrations.NEW.IntegrationManager", "Game.Scripts.Integrations",
                .Field("_levelNumber", &IntegrationManager::_levelNumber))

ComponentRegistry* IntegrationManager::ServiceLocator() { return Registry().get(); }

int IntegrationManager::LevelNumber() const { return _levelNumber.HasReference() ? _levelNumber.Value() : 0; }

void IntegrationManager::Log(std::string_view message) { Engine::Debug::Log(std::string(message)); }

void IntegrationManager::Awake() {
  // Destroys the previous registry, so a pointer obtained from ServiceLocator before this must be
  // fetched again.
  Registry() = std::make_unique<ComponentRegistry>();
  ComponentRegistry& registry = *Registry();
  services.clear();
  for (IntegrationService* service : GetComponentsInChildren<IntegrationService>(false)) {
    // A component listed twice would make Register throw on its second turn and end the pass. Two
    // different components of one class still do.
    const bool repeat = std::any_of(services.begin(), services.end(),
                                    [&](const Engine::Ref<IntegrationService>& s) { return s.Get() == service; });
    if (!repeat) services.emplace_back(service);
  }
  // Registration and initialisation alternate: a service's Init sees only
  // the services before it. A failure ends the pass.
  for (const auto& ref : services) {
    IntegrationService* service = ref.Get();
    if (!service) continue;
    registry.Register(service);
    service->Init(*this);
  }
}

// ServiceLocator returns null from here until a hub wakes again.
void IntegrationManager::Reset() { Registry().reset(); }

ENGINE_STATIC_RESET(&IntegrationManager::Reset)

}  // namespace Game::Scripts::Integrations::NEW
