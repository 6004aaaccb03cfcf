#pragma once
// The integration hub: the component whose children carry the game's
// integration services (ads, analytics, event filters, A/B tests). When it
// wakes it builds a registry of those services keyed by their concrete class
// and initialises each, so that any code can fetch a manager by class.
//
// The registry holds handles: a destroyed service reads as absent (a typed
// get fails with "Service of type {0} is not registered", a try-get is false).

#include <string_view>
#include <unordered_map>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/errors.hpp"

namespace Game::Scripts::Integrations {

// A registry of components by their concrete class.
class ComponentRegistry {
 public:
  // Throws ArgumentError "Service of type {0} is already registered".
  void Register(Engine::Component* service);

  // Throws KeyNotFoundError "Service of type {0} is not registered" (also once it was destroyed).
  template <typename T>
  T* Get() const {
    Engine::Component* found = Find(Engine::TypeOf<T>());
    if (!found) ThrowNotRegistered(Engine::TypeOf<T>());
    return static_cast<T*>(found);
  }
  template <typename T>
  bool TryGet(T*& out) const {
    out = static_cast<T*>(Find(Engine::TypeOf<T>()));
    return out != nullptr;
  }
  template <typename T>
  bool IsRegistered() const {
    return Find(Engine::TypeOf<T>()) != nullptr;
  }
  // The live services; order not fixed.
  std::vector<Engine::Component*> Services() const;

 private:
  Engine::Component* Find(const Engine::TypeInfo& type) const;
  [[noreturn]] static void ThrowNotRegistered(const Engine::TypeInfo& type);

  std::unordered_map<const Engine::TypeInfo*, Engine::Ref<Engine::Component>> services_;
};

namespace NEW {
class IntegrationManager;
}

class IntegrationService : public Engine::Component {
  ENGINE_OBJECT(IntegrationService, Engine::Component)
 public:
  virtual void Init(NEW::IntegrationManager& root) = 0;
};

}  // namespace Game::Scripts::Integrations

namespace Game::Scripts::Integrations::NEW {

class IntegrationManager final : public Engine::Component {
  ENGINE_OBJECT(IntegrationManager, Engine::Component)
 public:
  // Authored: the current level number.
  Tarnwick::MVVM::Runtime::Property<int> _levelNumber;

  // The registry of the last hub that woke; none before.
  static ComponentRegistry* ServiceLocator();
  // 0 while the property is unbound.
  int LevelNumber() const;
  static void Log(std::string_view message);

  const std::vector<Engine::Ref<IntegrationService>>& Services() const { return services; }

  void Awake() override;

  static void Reset();

 private:
  std::vector<Engine::Ref<IntegrationService>> services;
};

}  // namespace Game::Scripts::Integrations::NEW

namespace Game::Scripts::Integrations {

using NEW::IntegrationManager;

// Marks the object holding the integrations group in the scene.
class IntegrationsMarker final : public Engine::Component {
  ENGINE_OBJECT(IntegrationsMarker, Engine::Component)
};

}  // namespace Game::Scripts::Integrations
