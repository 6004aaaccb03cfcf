/*
 * Binds the tracking-authorization service and awaits its empty request during start-up.
 */
#include "integrations/att/att_module.hpp"

#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::AppTrackingTransparency {

Engine::Routine AttService::RequestAttAuthorization() { co_return; }

void AttModuleInstaller::InstallModule() { ServiceLocator().Bind<IAttService>().AsSingleton<AttService>(true); }

Core::Ptr<IAttService> AttModuleInstaller::attService() {
  // Resolved on first use and then kept; a failed lookup is tried again on the next call.
  if (!_attService) _attService = ServiceLocator().Resolve<IAttService>();
  return _attService;
}

Engine::Routine AttModuleInstaller::Initialize() {
  if (Core::Ptr<IAttService> service = attService()) co_await service->RequestAttAuthorization();
  // Outside the condition, so the module counts as initialised even without a service.
  SetInitialized(true);
}

void AttModuleConfiguration::Configure() { Velmora::ServiceLocator().AddInstaller(std::make_shared<AttModuleInstaller>()); }

}  // namespace VelmoraSDK::Module::AppTrackingTransparency
