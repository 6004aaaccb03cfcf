#pragma once
// Preloading: before the start scenes load, the scene manager can show the
// preloading scene and run preloading modules there, strictly one after
// another. A constructor asset names the module templates and their order; a
// manager component creates each module from its template and runs its load
// routine. While a module runs, its purpose text is published so that the
// preloading screen can show what the game is doing.

#include <string>
#include <vector>

#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "engine/routine.hpp"
#include "framework/core/modules.hpp"
#include "framework/core/optional.hpp"
#include "framework/core/value_source.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class PreloadingModulesConstructor;
class PreloadingModule;

class PreloadingModulesManager final : public Common::Runtime::ModulesOwnerBehaviour<PreloadingModulesManager> {
  ENGINE_OBJECT(PreloadingModulesManager, Engine::Component)
 public:
  static constexpr const char* POSTFIX_NAME = "[preloader]";

  PreloadingModulesManager() = default;

  // Creates "<constructor name>[preloader]" in the active scene (not
  // persistent) and returns its Load routine. Nothing to run without a
  // constructor.
  static Engine::Routine BeginLoad(PreloadingModulesConstructor* constructor);

  // Runs the constructor's loading behaviour on this component to its end.
  Engine::Routine Load();
  // A copy of the template as a child of this object, initialised as a
  // module: Init, LateInit, and DelayedInit on the next frame. The template
  // is a prefab whose root holds the module. Throws when it holds none.
  PreloadingModule* CreateModule(const Engine::Prefab* moduleTemplate);
  PreloadingModule* CreateModule(const PreloadingModule* moduleTemplate);

  // Only modules made by CreateModule are initialised: the owner's own search
  // on its first frame does not run.
  void Start() override {}

  Engine::Ref<PreloadingModulesConstructor> _constructor;
};

class PreloadingModule : public Common::Runtime::ModuleBehaviour<PreloadingModulesManager> {
  ENGINE_OBJECT(PreloadingModule, Engine::Component)
 public:
  // The module's work.
  virtual Engine::Routine Load() = 0;
  virtual std::string GetPurpose() const { return _purpose; }

  std::string _purpose;

 protected:
  PreloadingModule() = default;
};

class PreloadingModulesConstructor : public Engine::Asset {
  ENGINE_OBJECT(PreloadingModulesConstructor, Engine::Asset)
 public:
  virtual Engine::Routine LoadingBehavior(PreloadingModulesManager* manager) = 0;

 protected:
  PreloadingModulesConstructor() = default;
};

class IPreloadingPurposeSetter {
 public:
  virtual ~IPreloadingPurposeSetter() = default;
  virtual std::string GetDefaultPurpose() const = 0;
  virtual void SetPurpose(const std::string& purpose) = 0;
};

// Waits a number of seconds of scaled game time.
class PreloadingDelayModule final : public PreloadingModule {
  ENGINE_OBJECT(PreloadingDelayModule, PreloadingModule)
 public:
  PreloadingDelayModule() = default;

  void Init() override {}
  Engine::Routine Load() override;

  float _delay = 5.f;  // seconds
};

}  // namespace Tarnwick::SceneManagement::Runtime

namespace Tarnwick::Scripts::Runtime {

// Runs the module templates in array order, each to the end of its load, and
// publishes each module's purpose while it runs.
class LinerPreloadingConstructor final : public SceneManagement::Runtime::PreloadingModulesConstructor,
                                         public SceneManagement::Runtime::IPreloadingPurposeSetter,
                                         public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(LinerPreloadingConstructor, SceneManagement::Runtime::PreloadingModulesConstructor)
 public:
  LinerPreloadingConstructor() = default;

  // Authored content must set the purpose's source.
  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override {
    SceneManagement::Runtime::RequireSource(_activePurpose, "/fields/_activePurpose");
  }

  // A module that fails (when made, or inside its load) is logged and the
  // next one runs, so that start-up goes on.
  Engine::Routine LoadingBehavior(SceneManagement::Runtime::PreloadingModulesManager* manager) override;
  std::string GetDefaultPurpose() const override { return _defaultPurpose; }
  void SetPurpose(const std::string& purpose) override;

  SceneManagement::Runtime::ValueSourcePtr<std::string> _activePurpose;
  std::string _defaultPurpose;
  Core::Runtime::Optional<std::string> _finishPurpose;
  std::vector<Engine::Ref<Engine::Prefab>> _modules;
};

}  // namespace Tarnwick::Scripts::Runtime
