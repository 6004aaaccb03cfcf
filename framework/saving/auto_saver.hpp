#pragma once
// Saving without the game asking: every N seconds of game time, when the
// application quits, and optionally when it loses focus or is paused. The
// component raises onBeforeAutoSave; the save system subscribes SaveAll.

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "framework/core/optional.hpp"

namespace Tarnwick::Saving::Runtime {

struct AutosavingSettings {
  ENGINE_TYPE(AutosavingSettings)
 public:
  // Seconds of scaled game time between saves; disabled means no timed saves.
  Core::Runtime::Optional<float> autosaveInterval{true, 120.f};
  bool onApplicationQuit = true;
  // Never inside the editor.
  bool onApplicationLooseFocus = false;
  bool onApplicationPause = false;
};

class AutoSaver final : public Engine::Component {
  ENGINE_OBJECT(AutoSaver, Engine::Component)
 public:
  // Stores the settings and keeps the object across scene loads.
  void Initialize(const AutosavingSettings& settings);
  // Raises onBeforeAutoSave now, when saving is allowed.
  void InvokeSave();

  const AutosavingSettings& settings() const { return _settings; }
  // True while onBeforeAutoSave is raised for the application's quit: that
  // save must be on disk before the process ends.
  bool savingForQuit() const { return savingForQuit_; }
  float timePassed() const { return _timePassed; }

  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Every trigger is ignored while false; nothing here clears it.
  bool saveAllowed = true;
  Engine::Event<> onBeforeAutoSave;

 private:
  AutosavingSettings _settings;
  float _timePassed = 0.f;
  bool savingForQuit_ = false;
};

}  // namespace Tarnwick::Saving::Runtime
