/*
 * Turns the engine's update, focus, pause and quit callbacks into onBeforeAutoSave events, each
 * behind its own setting and the shared saveAllowed flag.
 */
#include "framework/saving/auto_saver.hpp"

#include "engine/application.hpp"
#include "engine/time.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(AutosavingSettings, "Tarnwick.Saving.Runtime.AutosavingSettings", "Tarnwick.Saving.Runtime",
                .Field("autosaveInterval", &AutosavingSettings::autosaveInterval)
                .Field("onApplicationQuit", &AutosavingSettings::onApplicationQuit)
                .Field("onApplicationLooseFocus", &AutosavingSettings::onApplicationLooseFocus)
                .Field("onApplicationPause", &AutosavingSettings::onApplicationPause))
ENGINE_REGISTER(AutoSaver, "Tarnwick.Saving.Runtime.AutoSaver", "Tarnwick.Saving.Runtime")

void AutoSaver::Initialize(const AutosavingSettings& settings) {
  // _timePassed is left alone, so seconds already counted go towards the new interval.
  _settings = settings;
  Engine::DontDestroyOnLoad(gameObject());
}

void AutoSaver::InvokeSave() {
  if (saveAllowed) onBeforeAutoSave.Raise();
}

void AutoSaver::Update() {
  if (!_settings.autosaveInterval.Enabled) return;
  _timePassed += Engine::Time::deltaTime();
  // With an interval of 120, a count of 119.9 plus a 0.2 second frame passes; even a very long
  // frame raises the event once.
  if (_timePassed < _settings.autosaveInterval.Value) return;
  // The remainder is dropped, and the count restarts even when saving is not allowed.
  _timePassed = 0.f;
  if (saveAllowed) onBeforeAutoSave.Raise();
}

void AutoSaver::OnApplicationFocus(bool hasFocus) {
  if (_settings.onApplicationLooseFocus && !hasFocus && !Engine::Application::isEditor && saveAllowed) {
    onBeforeAutoSave.Raise();
  }
}

// Resuming, with paused false, raises nothing.
void AutoSaver::OnApplicationPause(bool paused) {
  if (_settings.onApplicationPause && paused && saveAllowed) onBeforeAutoSave.Raise();
}

void AutoSaver::OnApplicationQuit() {
  if (!_settings.onApplicationQuit || !saveAllowed) return;
  // Set before Raise so that handlers it runs can read savingForQuit().
  savingForQuit_ = true;
  try {
    onBeforeAutoSave.Raise();
  } catch (...) {
    // Without this reset a throwing handler would leave later saves marked as quit saves.
    savingForQuit_ = false;
    throw;
  }
  savingForQuit_ = false;
}

}  // namespace Tarnwick::Saving::Runtime
