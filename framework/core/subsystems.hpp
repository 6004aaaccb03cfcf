#pragma once
// Subsystems: service assets listed in the subsystem settings, initialised
// before the first scene loads and driven every frame by the persistent
// "subsystems_updater".

#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "framework/core/project_settings_asset.hpp"

namespace Tarnwick::Common::Runtime {

class SubSystem;

class SubSystemsInitializer {
 public:
  class IUpdater {
   public:
    virtual ~IUpdater() = default;
    virtual Engine::Event<>& onUpdate() = 0;
    virtual Engine::Event<>& onStart() = 0;
  };

  class Updater final : public Engine::Component, public IUpdater {
    ENGINE_OBJECT(Updater, Engine::Component)
   public:
    Engine::Event<>& onUpdate() override { return onUpdate_; }
    Engine::Event<>& onStart() override { return onStart_; }

    void Init();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const std::vector<Engine::Ref<SubSystem>>& subSystems() const { return _subSystems; }

   private:
    std::vector<Engine::Ref<SubSystem>> _subSystems;
    Engine::Event<> onUpdate_;
    Engine::Event<> onStart_;
  };

  // Before the first scene: Init of every listed subsystem, in list order.
  // Throws InvalidOperationError on a missing entry or missing settings.
  static void InitializeSubsystems();
  // After the first scene: creates "subsystems_updater".
  static Updater* SpawnInstance();
};

using IUpdater = SubSystemsInitializer::IUpdater;

class SubSystem : public Engine::Asset {
  ENGINE_OBJECT(SubSystem, Engine::Asset)
 public:
  virtual void Init() = 0;
  virtual void SetupRefrences(IUpdater& /*updater*/) {}
  virtual void Destory() = 0;
  // Whether the settings list may hold several subsystems of this class; only
  // tools read it.
  virtual bool AllowMultiple() const { return false; }
};

class SubSystemsProjectSettings final
    : public ProjectSettings::Runtime::ProjectSettingsAsset<SubSystemsProjectSettings> {
  ENGINE_OBJECT(SubSystemsProjectSettings, ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  std::vector<Engine::Ref<SubSystem>> _subSystems;

  auto begin() const { return _subSystems.begin(); }
  auto end() const { return _subSystems.end(); }
};

}  // namespace Tarnwick::Common::Runtime
