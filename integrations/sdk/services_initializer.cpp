/*
 * Starts a group of services in a fixed order and works out one result from their reports.
 * Initialize records and subscribes to the services, then starts them; each report comes back
 * through OnServiceReported, which updates the available list and takes the service off the
 * starting list. When that list is empty, CompleteIfDone announces the outcome, once in the
 * object's lifetime.
 */
#include "integrations/sdk/services_initializer.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "integrations/sdk/type_name.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

std::string_view ToString(InitializationStatus status) {
  switch (status) {
    case InitializationStatus::None: return "None";
    case InitializationStatus::Success: return "Success";
    case InitializationStatus::Failed: return "Failed";
    case InitializationStatus::Warning: return "Warning";
  }
  return "Unknown";
}

void AbstractInitializable::Initialize(bool) { _onStart.Raise(this); }

namespace {
template <typename List>
auto FindService(List& list, const IInitializable* service) {
  return std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == service; });
}
}  // namespace

void ServicesInitializer::Initialize(const std::vector<std::shared_ptr<IInitializable>>& services,
                                     bool isTrackingEnabled) {
  std::vector<std::shared_ptr<IInitializable>> starting;
  for (const auto& service : services) {
    if (!service || FindService(_initializingServices, service.get()) != _initializingServices.end()) continue;
    if (FindService(starting, service.get()) != starting.end()) continue;
    // The whole group is recorded before any service starts. With three services, one that reports
    // inside its own Initialize leaves two pending, so the group does not complete early.
    _initializingServices.push_back(service);
    starting.push_back(service);
  }
  std::stable_sort(starting.begin(), starting.end(), [](const auto& a, const auto& b) {
    // Priorities 0, 5, 0 start as 5 first, then the two zeros by type name.
    if (a->Priority() != b->Priority()) return a->Priority() > b->Priority();
    return TypeName(typeid(*a)) < TypeName(typeid(*b));
  });
  for (const auto& service : starting) {
    // A service started again after it has reported keeps its first handler; a second one would
    // handle each report twice.
    if (FindService(_subscribed, service.get()) == _subscribed.end()) {
      _subscribed.push_back(service);
      service->OnServiceInitialized().Add(
          [this, alive = _alive](IInitializable* reported, InitializationStatus status) {
            // The flag is a shared copy, so it can be read after the initialiser is gone, when
            // this must not be touched.
            if (*alive) OnServiceReported(reported, status);
          });
    }
    try {
      service->Initialize(isTrackingEnabled);
    } catch (...) {
      // A service that throws while starting would never report; it counts as failed.
      Engine::Debug::LogCurrentException();
      OnServiceReported(service.get(), InitializationStatus::Failed);
    }
  }
  // Covers a list with nothing to start, where no report would come to complete the group.
  CompleteIfDone();
}

void ServicesInitializer::OnServiceReported(IInitializable* service, InitializationStatus status) {
  auto known = FindService(_subscribed, service);
  if (known == _subscribed.end()) return;
  std::shared_ptr<IInitializable> keep = *known;
  switch (status) {
    case InitializationStatus::Success:
      if (FindService(_availableServices, service) == _availableServices.end()) _availableServices.push_back(keep);
      break;
    case InitializationStatus::Failed: {
      // Never cleared, so a later Success from the same service makes it available but the group
      // still ends as Failed.
      _isAnyServiceInitializationFailed = true;
      Velmora::Logger().LogError(fmt::format("Service {0} initialized ", TypeName(typeid(*service))) +
                                 fmt::format("with status {0}", ToString(status)));
      auto available = FindService(_availableServices, service);
      if (available != _availableServices.end()) _availableServices.erase(available);
      break;
    }
    // Warning and None end the start-up without changing the available list or the group's
    // outcome.
    default: break;
  }
  auto starting = FindService(_initializingServices, service);
  // A report after the start-up has ended still changes the available list above, but does not
  // touch completion.
  if (starting == _initializingServices.end()) return;
  _initializingServices.erase(starting);
  CompleteIfDone();
}

void ServicesInitializer::CompleteIfDone() {
  if (!_initializingServices.empty() || _isInitialized) return;
  const InitializationStatus status =
      _isAnyServiceInitializationFailed ? InitializationStatus::Failed : InitializationStatus::Success;
  // Runs while IsInitialized is still false; listeners of the event below already read true.
  BeforeInitializationCallback(status);
  _isInitialized = true;
  _onInitialized.Raise(status);
  AfterInitializationCallback(status);
}

}  // namespace VelmoraSDK::Module::Core
