#pragma once
// SDK modules: one installer per module, started one after another in the
// order of their module type by the modules initialiser.

#include <map>
#include <memory>
#include <string_view>

#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "integrations/sdk/installers.hpp"

namespace VelmoraSDK::Module::Core {

// The numeric order is the start-up order.
enum class ModuleType { PrivacyPolicy = 0, Att = 1, Analytics = 2, Advertising = 3, WebPresenter = 4 };
std::string_view ToString(ModuleType type);

class IModuleInitializer {
 public:
  virtual ~IModuleInitializer() = default;
  virtual bool IsInitialized() const = 0;
  virtual ModuleType Module() const = 0;
  // Runs across frames; the module sets IsInitialized when its work is done.
  virtual Engine::Routine Initialize() = 0;
  virtual void PostInitialize() = 0;
};

class AbstractModuleInstaller : public AbstractServiceInstaller, public IModuleInitializer {
 public:
  InstallerPriority Priority() const override { return InstallerPriority::Module; }
  using AbstractServiceInstaller::Install;
  // Nothing when the module need not be installed; else InstallModule, then
  // the installer adds itself to the modules initialiser.
  void Install() override;
  bool IsInitialized() const override { return _isInitialized; }
  ModuleType Module() const override = 0;
  Engine::Routine Initialize() override = 0;
  void PostInitialize() override {}

 protected:
  virtual void InstallModule() = 0;
  // Modules answer their switch in the core settings.
  virtual bool IsModuleNeedToBeInstalled() { return true; }
  // The core settings from the container (defaults when unbound).
  const Core::CoreSettings& CoreSettings();
  void SetInitialized(bool value) { _isInitialized = value; }

 private:
  Ptr<Core::CoreSettings> _coreSettings;
  bool _isInitialized = false;
};

class IModulesInitializer {
 public:
  virtual ~IModulesInitializer() = default;
  virtual Engine::Event<ModuleType>& OnModuleInitialized() = 0;
  virtual bool AddInitializer(std::shared_ptr<IModuleInitializer> initializer) = 0;
  virtual Engine::Routine InitializeAllModules() = 0;
  virtual bool IsModuleInitialized(ModuleType type) const = 0;
};

class ModulesInitializer final : public IModulesInitializer, public IResolvable {
 public:
  void ResolveDependencies(IServiceLocator& serviceLocator) override;
  // Raised after each module's routine has ended.
  Engine::Event<ModuleType>& OnModuleInitialized() override { return _onModuleInitialized; }
  bool AddInitializer(std::shared_ptr<IModuleInitializer> initializer) override;
  Engine::Routine InitializeAllModules() override;
  bool IsModuleInitialized(ModuleType type) const override;
  bool IsInitialized() const { return _isInitialized; }

 private:
  std::map<ModuleType, std::shared_ptr<IModuleInitializer>> _modulesInitializers;
  IServiceLocator* _serviceLocator = nullptr;
  Ptr<ILogger> _logger;
  bool _isInitialized = false;
  Engine::Event<ModuleType> _onModuleInitialized;
};

}  // namespace VelmoraSDK::Module::Core
