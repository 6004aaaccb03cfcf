/*
 * Registers modules and starts them one at a time. An installer that is wanted binds its services,
 * then adds itself to the ModulesInitializer found in the container. InitializeAllModules later
 * walks the map in key order, waits for each pending routine, reports its time and raises the
 * event. Registration closes once that pass has finished.
 */
#include "integrations/sdk/modules.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

#include "integrations/sdk/init_observer.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

std::string_view ToString(ModuleType type) {
  switch (type) {
    case ModuleType::PrivacyPolicy: return "PrivacyPolicy";
    case ModuleType::Att: return "Att";
    case ModuleType::Analytics: return "Analytics";
    case ModuleType::Advertising: return "Advertising";
    case ModuleType::WebPresenter: return "WebPresenter";
  }
  return "Unknown";
}

void AbstractModuleInstaller::Install() {
  if (!IsModuleNeedToBeInstalled()) return;
  InstallModule();
  // The shared pointer keeps the installer alive as the module's initializer. shared_from_this
  // requires the installer to be owned by a shared_ptr already; otherwise it throws.
  auto self = std::dynamic_pointer_cast<IModuleInitializer>(shared_from_this());
  if (auto modules = ServiceLocator().Resolve<IModulesInitializer>()) modules->AddInitializer(std::move(self));
}

const Core::CoreSettings& AbstractModuleInstaller::CoreSettings() {
  // Cached after the first successful lookup; while the settings are unbound the lookup is
  // repeated and the defaults are returned.
  if (!_coreSettings) _coreSettings = ServiceLocator().Resolve<Core::CoreSettings>();
  static const Core::CoreSettings defaults;
  return _coreSettings ? *_coreSettings : defaults;
}

void ModulesInitializer::ResolveDependencies(IServiceLocator& serviceLocator) {
  _serviceLocator = &serviceLocator;
  _logger = serviceLocator.Resolve<ILogger>();
}

bool ModulesInitializer::AddInitializer(std::shared_ptr<IModuleInitializer> initializer) {
  ILogger& logger = _logger ? *_logger : Velmora::Logger();
  // The flag is set at the end of the start-up pass, so modules can still be added while others
  // are starting.
  if (_isInitialized) {
    logger.LogError("Cannot add module initializer, when modules already initialized.");
    return false;
  }
  if (!initializer) {
    logger.LogError("Initializer cannot be null.");
    return false;
  }
  const ModuleType type = initializer->Module();
  // One initializer per module type: the first stays and a duplicate is refused.
  if (_modulesInitializers.contains(type)) {
    logger.LogError(fmt::format("{0} initializer already added!", ToString(type)));
    return false;
  }
  _modulesInitializers.emplace(type, std::move(initializer));
  return true;
}

bool ModulesInitializer::IsModuleInitialized(ModuleType type) const {
  auto it = _modulesInitializers.find(type);
  // Asks the module itself, so the answer can turn true before the whole pass ends; an
  // unregistered type gives false.
  return it != _modulesInitializers.end() && it->second->IsInitialized();
}

Engine::Routine ModulesInitializer::InitializeAllModules() {
  if (_isInitialized) co_return;
  ILogger& logger = _logger ? *_logger : Velmora::Logger();
  // The observer is optional; without it the modules start in the same way and no times are
  // recorded.
  Ptr<IInitObserver> observer = _serviceLocator ? _serviceLocator->Resolve<IInitObserver>() : Ptr<IInitObserver>();
  // Looked up by key each step: a module may add another while it runs.
  for (auto it = _modulesInitializers.begin(); it != _modulesInitializers.end();
       it = _modulesInitializers.upper_bound(it->first)) {
    // Holds a share of the module across the suspension below.
    std::shared_ptr<IModuleInitializer> module = it->second;
    const ModuleType type = it->first;
    // A module that is already initialized raises no event and gets no time here, but it still
    // receives PostInitialize.
    if (module->IsInitialized()) continue;
    const float start = observer ? observer->CurrentTime() : 0.f;
    logger.LogInfo(fmt::format("{0}Module Initialization", ToString(type)));
    co_await module->Initialize();
    if (observer) observer->SetModuleInitTime(type, start);
    try {
      _onModuleInitialized.Raise(type);
    } catch (...) {
      Engine::Debug::LogCurrentException();  // a listener's fault does not stop the start-up
    }
    // Find the key again after the wait and the listeners, then step to the next greater one. If
    // type 1 is added while type 0 runs, it starts before type 2.
    it = _modulesInitializers.find(type);
    if (it == _modulesInitializers.end()) break;
  }
  // Runs after the routines have ended, so PostInitialize can rely on every start-up routine in
  // the pass having been run.
  for (auto& [type, module] : _modulesInitializers) module->PostInitialize();
  _isInitialized = true;
}

}  // namespace VelmoraSDK::Module::Core
