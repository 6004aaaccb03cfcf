/*
 * Stores services in a map keyed by type pointer, behind a reader-writer lock: lookups share it,
 * while adding and removing hold it exclusively. Register and Unregister change the map first and
 * notify afterwards, with the lock released. DynamicServiceLocator turns those notifications into
 * events.
 */
#include "framework/core/service_locator.hpp"

#include <mutex>

namespace Tarnwick::Core::Runtime::ServiceLocatorPattern {

void ServiceLocator::Register(const Engine::TypeInfo* type, Service service) {
  if (!service) throw ArgumentNullError("service");
  if (!type) throw ArgumentNullError("type");
  // A service without a run-time type skips this check; an exact match passes without asking the
  // registry type.
  if (service.runtimeType && service.runtimeType != type && !type->IsAssignableFrom(*service.runtimeType))
    throw ArgumentError("The given service is not assignable from the given type " + type->fullName);
  {
    // The block ends the lock before OnRegistered runs. The mutex is not recursive, so a handler
    // calling back into the locator would otherwise block on its own thread.
    std::unique_lock lock(mutex_);
    // On a duplicate key, emplace leaves the first service in place. The service is copied in,
    // since OnRegistered still needs it.
    if (!services_.emplace(type, service).second)
      throw ArgumentError("Service of type " + type->fullName + " is already registered");
  }
  OnRegistered(type, service);
}

Service ServiceLocator::Get(const Engine::TypeInfo* type) {
  if (!type) throw ArgumentNullError("type");
  std::shared_lock lock(mutex_);
  auto it = services_.find(type);
  if (it == services_.end()) throw KeyNotFoundError("Service of type " + type->fullName + " is not registered");
  return it->second;
}

bool ServiceLocator::TryGet(const Engine::TypeInfo* type, Service& service) {
  // Cleared first, so a failed lookup never leaves the caller's earlier service in place.
  service = Service{};
  if (!type) return false;
  std::shared_lock lock(mutex_);
  auto it = services_.find(type);
  if (it == services_.end()) return false;
  service = it->second;
  return true;
}

bool ServiceLocator::IsRegistered(const Engine::TypeInfo* type) {
  if (!type) throw ArgumentNullError("type");
  std::shared_lock lock(mutex_);
  return services_.count(type) != 0;
}

// The copies share ownership, so listed services stay alive even if unregistered meanwhile. Their
// order is unspecified.
std::vector<Service> ServiceLocator::GetEnumerator() const {
  std::shared_lock lock(mutex_);
  std::vector<Service> out;
  out.reserve(services_.size());
  for (auto& [type, service] : services_) out.push_back(service);
  return out;
}

void ServiceLocator::OnRegistered(const Engine::TypeInfo*, const Service&) {}

bool ServiceLocator::RemoveEntry(const Engine::TypeInfo* type, Service& removed) {
  std::unique_lock lock(mutex_);
  auto it = services_.find(type);
  if (it == services_.end()) return false;
  // Handing the entry out lets the caller use it, and perhaps drop the last reference, after the
  // lock is gone.
  removed = std::move(it->second);
  services_.erase(it);
  return true;
}

bool DynamicServiceLocator::Unregister(const Engine::TypeInfo* type) {
  if (!type) throw ArgumentNullError("type");
  Service removed;
  if (!RemoveEntry(type, removed)) return false;
  // The local still owns the service here, so handlers receive a live object that the locator no
  // longer finds.
  onUnregistered_.Raise(type, removed);
  return true;
}

void DynamicServiceLocator::OnRegistered(const Engine::TypeInfo* type, const Service& service) {
  if (onRegistered_.HasSubscribers()) onRegistered_.Raise(type, service);
}

}  // namespace Tarnwick::Core::Runtime::ServiceLocatorPattern

#include "framework/core/runtime_service_scope_base.hpp"

namespace Tarnwick::Core::Runtime::ServiceLocatorPattern {
ENGINE_REGISTER(RuntimeServiceScopeBase, "Tarnwick.Core.Runtime.ServiceLocatorPattern.RuntimeServiceScopeBase",
                "Tarnwick.Core.Runtime")
}
