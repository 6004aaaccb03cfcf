#pragma once
// Services report the end of their start-up; the services initialiser starts
// a group of them by priority and reports the group's outcome.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/event.hpp"

namespace VelmoraSDK::Module::Core {

enum class InitializationStatus { None = 0, Success = 1, Failed = 2, Warning = 3 };
std::string_view ToString(InitializationStatus status);

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual Engine::Event<IInitializable*>& OnServiceInitializationStart() = 0;
  virtual Engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() = 0;
  virtual int Priority() const = 0;
  virtual void Initialize(bool isTrackingEnabled) = 0;
};

class AbstractInitializable : public IInitializable {
 public:
  Engine::Event<IInitializable*>& OnServiceInitializationStart() override { return _onStart; }
  Engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() override { return _onInitialized; }
  int Priority() const override { return 0; }
  // Raises OnServiceInitializationStart; services call it first.
  void Initialize(bool isTrackingEnabled) override;

 protected:
  void InvokeOnServiceInitialized(InitializationStatus status) { _onInitialized.Raise(this, status); }

 private:
  Engine::Event<IInitializable*> _onStart;
  Engine::Event<IInitializable*, InitializationStatus> _onInitialized;
};

class ServicesInitializer {
 public:
  virtual ~ServicesInitializer() { *_alive = false; }

  Engine::Event<InitializationStatus>& OnInitialized() { return _onInitialized; }
  bool IsInitialized() const { return _isInitialized; }
  const std::vector<std::shared_ptr<IInitializable>>& AvailableServices() const { return _availableServices; }

  // Starts the services not already starting, by descending priority, then
  // by type name. The group completes when the last one has reported; an
  // empty group completes at once.
  void Initialize(const std::vector<std::shared_ptr<IInitializable>>& services, bool isTrackingEnabled);

 protected:
  virtual void BeforeInitializationCallback(InitializationStatus) {}
  virtual void AfterInitializationCallback(InitializationStatus) {}

 private:
  void OnServiceReported(IInitializable* service, InitializationStatus status);
  void CompleteIfDone();

  Engine::Event<InitializationStatus> _onInitialized;
  std::vector<std::shared_ptr<IInitializable>> _availableServices;
  std::vector<std::shared_ptr<IInitializable>> _initializingServices;
  std::vector<std::shared_ptr<IInitializable>> _subscribed;
  bool _isAnyServiceInitializationFailed = false;
  bool _isInitialized = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the services may outlive the initialiser
};

}  // namespace VelmoraSDK::Module::Core
