/*
 * Runs a preloading sequence on a scene object made for it. BeginLoad creates that object, gives
 * its manager the constructor asset and returns the manager's Load routine, which starts the
 * constructor's LoadingBehavior and waits for it. The behaviour defined here takes its templates
 * one at a time: it has the manager create the module, writes the module's purpose, and waits for
 * its load before going on. A module that cannot be created is logged and skipped.
 */
#include "framework/scenes/preloading.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(PreloadingModulesManager, "Tarnwick.SceneManagement.Runtime.PreloadingModulesManager",
                "Tarnwick.SceneManagement.Runtime", .Field("_constructor", &PreloadingModulesManager::_constructor))
ENGINE_REGISTER(PreloadingModule, "Tarnwick.SceneManagement.Runtime.PreloadingModule",
                "Tarnwick.SceneManagement.Runtime", .Field("_purpose", &PreloadingModule::_purpose))
ENGINE_REGISTER(PreloadingModulesConstructor, "Tarnwick.SceneManagement.Runtime.PreloadingModulesConstructor",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(PreloadingDelayModule, "Tarnwick.SceneManagement.Runtime.PreloadingDelayModule",
                "Tarnwick.SceneManagement.Runtime", .Field("_delay", &PreloadingDelayModule::_delay))

Engine::Routine PreloadingModulesManager::BeginLoad(PreloadingModulesConstructor* constructor) {
  // Without a constructor the caller gets an empty routine and no scene object is created.
  if (!constructor) return {};
  Engine::SceneObject* host = Engine::SceneObject::Create(constructor->name() + POSTFIX_NAME);
  auto* manager = host->AddComponent<PreloadingModulesManager>();
  // Load() takes the constructor from this field, so it has to be set before the routine runs.
  manager->_constructor = constructor;
  return manager->Load();
}

Engine::Routine PreloadingModulesManager::Load() {
  PreloadingModulesConstructor* constructor = _constructor.Get();
  if (!constructor) co_return;
  const Engine::RoutineHandle behaviour = StartCoroutine(constructor->LoadingBehavior(this));
  // The routine stops with this object, so the wait always ends.
  if (behaviour.IsRunning()) co_await behaviour;
}

PreloadingModule* PreloadingModulesManager::CreateModule(const Engine::Prefab* moduleTemplate) {
  if (!moduleTemplate) throw Engine::ArgumentNullError("moduleTemplate");
  Engine::SceneObject* copy = Engine::Instantiate(moduleTemplate, transform());
  auto* module = copy ? copy->GetComponent<PreloadingModule>() : nullptr;
  if (!module) {
    // The copy already exists at this point, so it is destroyed before the throw; otherwise a
    // template without a module would leave a stray object behind.
    if (copy) Engine::Destroy(copy);
    throw Engine::InvalidOperationError("The template " + moduleTemplate->name() + " holds no PreloadingModule");
  }
  RegisterModule(module);
  return module;
}

PreloadingModule* PreloadingModulesManager::CreateModule(const PreloadingModule* moduleTemplate) {
  if (!moduleTemplate) throw Engine::ArgumentNullError("moduleTemplate");
  // The template is itself a module, so no component search is needed as in the overload for
  // prefabs.
  PreloadingModule* module = Engine::Instantiate(moduleTemplate, transform());
  RegisterModule(module);
  return module;
}

Engine::Routine PreloadingDelayModule::Load() { co_await Engine::Seconds(_delay); }

}  // namespace Tarnwick::SceneManagement::Runtime

namespace Tarnwick::Scripts::Runtime {

using SceneManagement::Runtime::PreloadingModule;
using SceneManagement::Runtime::PreloadingModulesManager;

ENGINE_REGISTER(LinerPreloadingConstructor, "Tarnwick.Scripts.Runtime.LinerPreloadingConstructor",
                "Tarnwick.Scripts.Runtime",
                .Field("_activePurpose", &LinerPreloadingConstructor::_activePurpose)
                .Field("_defaultPurpose", &LinerPreloadingConstructor::_defaultPurpose)
                .Field("_finishPurpose", &LinerPreloadingConstructor::_finishPurpose)
                .Field("_modules", &LinerPreloadingConstructor::_modules)
                    .Implements<SceneManagement::Runtime::IPreloadingPurposeSetter>())

void LinerPreloadingConstructor::SetPurpose(const std::string& purpose) {
  SceneManagement::Runtime::WriteValue(_activePurpose, purpose);
}

Engine::Routine LinerPreloadingConstructor::LoadingBehavior(PreloadingModulesManager* manager) {
  // The manager may go away during one of the waits, so it is held as a Ref and tested at the
  // start of each round instead of being used through the raw pointer.
  const Engine::Ref<PreloadingModulesManager> owner(manager);
  // The loop runs over a copy, so a change to _modules during a wait cannot invalidate the
  // iteration.
  const std::vector<Engine::Ref<Engine::Prefab>> templates = _modules;
  for (const auto& moduleTemplate : templates) {
    if (!owner) co_return;
    // Declared outside the try block so that the handler can tell two failures apart: if creation
    // threw, it is still null and the entry is skipped; if only writing the purpose threw, the
    // module exists and is still loaded.
    PreloadingModule* module = nullptr;
    try {
      // An unassigned template makes CreateModule throw ArgumentNullError, so it ends up logged
      // and skipped like any other failed entry.
      module = owner->CreateModule(moduleTemplate.Get());
      SetPurpose(module->GetPurpose());
    } catch (...) {
      Engine::Debug::LogCurrentException(owner.Get());
      if (!module) continue;
    }
    // An error inside the load ends that routine only; it is logged by the engine.
    const Engine::RoutineHandle load = owner->StartCoroutine(module->Load());
    if (load.IsRunning()) co_await load;
    // The finish purpose is written after each module's load, not once at the end: three loaded
    // modules write it three times.
    if (!_finishPurpose.Enabled) continue;
    try {
      SetPurpose(_finishPurpose.Value);
    } catch (...) {
      Engine::Debug::LogCurrentException(owner.Get());
    }
  }
}

}  // namespace Tarnwick::Scripts::Runtime
