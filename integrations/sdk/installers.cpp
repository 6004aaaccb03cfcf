/*
 * Binds the core services into the container. The one-argument Install stores the container first,
 * because the bindings in the parameterless overrides reach it through ServiceLocator.
 */
#include "integrations/sdk/installers.hpp"

#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

void AbstractServiceInstaller::Install(IServiceLocator& serviceLocator) {
  _serviceLocator = &serviceLocator;
  Install();
}

IServiceLocator& AbstractServiceInstaller::ServiceLocator() const {
  return _serviceLocator ? *_serviceLocator : Velmora::ServiceLocator();
}

void LoggerInstaller::Install() {
  ServiceLocator().Bind<Core::LoggingSettings>().FromInstance(Ptr<Core::LoggingSettings>::FromRaw(_loggingSettings));
  ServiceLocator().Bind<ILogger>().FromInstance(_logger);
}

void SettingsInstaller::Install() {
  Engine::Ref<Settings> settings = _settings;
  ServiceLocator().Bind<Settings>().FromInstance(settings.Get());
  // The lambda captures its own reference to the settings, so it does not depend on this
  // installer. It looks the asset up when run and gives an empty pointer if the asset is gone.
  ServiceLocator().Bind<Core::CoreSettings>().FromMethod([settings] {
    Settings* s = settings.Get();
    return s ? Ptr<Core::CoreSettings>::Into(s, &s->CoreSettings) : Ptr<Core::CoreSettings>();
  });
}

void ModulesInitializerInstaller::Install() {
  ServiceLocator().Bind<IModulesInitializer>().AsSingleton<ModulesInitializer>(true);
}

}  // namespace VelmoraSDK::Module::Core
