#pragma once
// Installers fill the container; the core's own three bind the logger, the
// settings and the modules initialiser.

#include <memory>

#include "integrations/sdk/logger.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::Core {

class AbstractServiceInstaller : public IServiceInstaller,
                                 public std::enable_shared_from_this<AbstractServiceInstaller> {
 public:
  // Stores the container, then runs the parameterless Install.
  void Install(IServiceLocator& serviceLocator) override;
  InstallerPriority Priority() const override = 0;
  virtual void Install() = 0;

 protected:
  // The stored container, or the root's container before Install.
  IServiceLocator& ServiceLocator() const;

 private:
  IServiceLocator* _serviceLocator = nullptr;
};

class LoggerInstaller final : public AbstractServiceInstaller {
 public:
  LoggerInstaller(Core::LoggingSettings* loggingSettings, Ptr<ILogger> logger)
      : _loggingSettings(loggingSettings), _logger(std::move(logger)) {}
  InstallerPriority Priority() const override { return InstallerPriority::Instant; }
  using AbstractServiceInstaller::Install;
  void Install() override;

 private:
  Core::LoggingSettings* _loggingSettings;  // a section of the settings asset, or the defaults
  Ptr<ILogger> _logger;
};

class SettingsInstaller final : public AbstractServiceInstaller {
 public:
  explicit SettingsInstaller(Settings* settings) : _settings(settings) {}
  InstallerPriority Priority() const override { return InstallerPriority::Instant; }
  using AbstractServiceInstaller::Install;
  void Install() override;

 private:
  Engine::Ref<Settings> _settings;
};

class ModulesInitializerInstaller final : public AbstractServiceInstaller {
 public:
  InstallerPriority Priority() const override { return InstallerPriority::ModulesInitializer; }
  using AbstractServiceInstaller::Install;
  void Install() override;
};

}  // namespace VelmoraSDK::Module::Core
