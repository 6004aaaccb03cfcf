/*
 * Stores the bindings and installers that the typed templates of IServiceLocator reach through
 * type_info lookups. AddInstaller runs an Instant installer at once and leaves the others for
 * ProcessInstallers; the installers get the locator itself and can bind into it. Both lists hold
 * heap objects by unique_ptr, so a raw pointer to an info stays good when a vector grows during a
 * callback.
 */
#include "integrations/sdk/service_locator.hpp"

#include <algorithm>

#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

void InstallerInfo::Install(IServiceLocator& serviceLocator) {
  if (IsInstalled) return;
  // Set before the call, so an installer that reaches this info again while installing does not
  // run twice.
  IsInstalled = true;
  Installer->Install(serviceLocator);
}

void ServiceLocator::AddInstaller(std::shared_ptr<IServiceInstaller> installer) {
  if (!installer) {
    Velmora::Logger().LogError("Installer cannot be null.");
    return;
  }
  // The dereferenced pointer gives the installer's own class, so a second object of the same class
  // counts as a duplicate.
  const std::type_index type(typeid(*installer));
  if (IsInstallerAdded(typeid(*installer))) {
    Velmora::Logger().LogWarning("Installer already added: " + TypeName(typeid(*installer)));
    return;
  }
  _serviceInstallers.push_back({type, std::make_unique<InstallerInfo>(std::move(installer))});
  // Install may add further installers and reallocate the vector, so the info is reached by its
  // own address, not through the entry.
  InstallerInfo* info = _serviceInstallers.back().info.get();
  if (info->Priority == InstallerPriority::Instant) info->Install(*this);
}

bool ServiceLocator::IsInstallerAdded(const std::type_info& type) const {
  return std::any_of(_serviceInstallers.begin(), _serviceInstallers.end(),
                     [&](const InstallerEntry& e) { return e.type == std::type_index(type); });
}

void ServiceLocator::ProcessInstallers() {
  // The infos live behind stable pointers; entries added meanwhile are not in this pass.
  std::vector<InstallerInfo*> waiting;
  for (auto& entry : _serviceInstallers)
    if (!entry.info->IsInstalled) waiting.push_back(entry.info.get());
  std::stable_sort(waiting.begin(), waiting.end(), [](const InstallerInfo* a, const InstallerInfo* b) {
    return static_cast<int>(a->Priority) < static_cast<int>(b->Priority);
  });
  // Keep the installers alive even if one removes another while installing.
  std::vector<std::shared_ptr<IServiceInstaller>> keep;
  for (InstallerInfo* info : waiting) keep.push_back(info->Installer);
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    // An earlier installer in this pass may have removed this one and destroyed its info, so the
    // address is compared before it is used.
    const bool stillAdded = std::any_of(_serviceInstallers.begin(), _serviceInstallers.end(),
                                        [&](const InstallerEntry& e) { return e.info.get() == waiting[i]; });
    if (stillAdded) waiting[i]->Install(*this);
  }
}

// Installers keep their IsInstalled mark, so a later ProcessInstallers does not run them again.
void ServiceLocator::Dispose() { _dependencies.clear(); }

BindInfoBase* ServiceLocator::Find(const std::type_info& type) {
  for (auto& b : _dependencies)
    if (b.type == std::type_index(type)) return b.info.get();
  return nullptr;
}

void ServiceLocator::Store(const std::type_info& type, std::unique_ptr<BindInfoBase> info) {
  _dependencies.push_back({std::type_index(type), std::move(info)});
}

// Bind hands out a reference to this binding, so it has to outlive that call. It never gets a
// strategy and resolves to none.
void ServiceLocator::KeepDetached(std::unique_ptr<BindInfoBase> info) { _detached.push_back(std::move(info)); }

bool ServiceLocator::Remove(const std::type_info& type) {
  auto it = std::find_if(_dependencies.begin(), _dependencies.end(),
                         [&](const Binding& b) { return b.type == std::type_index(type); });
  if (it == _dependencies.end()) return false;
  // A binding removed while it resolves stays alive until the resolve returns.
  _detached.push_back(std::move(it->info));
  _dependencies.erase(it);
  return true;
}

// A copy of the pointers, so a service that binds more types while it resolves does not disturb
// the caller's loop.
std::vector<BindInfoBase*> ServiceLocator::Bindings() {
  std::vector<BindInfoBase*> out;
  out.reserve(_dependencies.size());
  for (auto& b : _dependencies) out.push_back(b.info.get());
  return out;
}

bool ServiceLocator::RemoveInstallerOf(const std::type_info& type) {
  auto it = std::find_if(_serviceInstallers.begin(), _serviceInstallers.end(),
                         [&](const InstallerEntry& e) { return e.type == std::type_index(type); });
  if (it == _serviceInstallers.end()) return false;
  _serviceInstallers.erase(it);
  return true;
}

void ServiceLocator::LogAlreadyBound(const std::string& typeName) {
  Velmora::Logger().LogWarning(typeName + " is already binded! Skipped.");
}

void ServiceLocator::LogResolveCycle(const std::string& typeName) {
  Velmora::Logger().LogError(typeName + " needs itself while it is being created; resolved as none.");
}

}  // namespace VelmoraSDK::Module::Core
