/*
 * Applies A/B values to the game by listening to bound properties. Each of the three components
 * subscribes when it starts or is enabled, applies the current value at that point, and then
 * follows changes until it is destroyed or disabled; a flag records that the subscription was
 * made. The group turns its text key into a series of preset writes and corrects an unknown key
 * through the property itself, so the fallback comes back through its own change handler. The
 * other two turn their value into the visibility of a canvas or an object.
 */
#include "integrations/game/ab_group.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Integrations {

ENGINE_REGISTER(AbGroupEntriesContainer, "Game.Scripts.Integrations.AbGroupEntriesContainer",
                "Game.Scripts.Integrations", .Field("Key", &AbGroupEntriesContainer::Key)
                .Field("Values", &AbGroupEntriesContainer::Values))
ENGINE_REGISTER(AbGroup, "Game.Scripts.Integrations.AbGroup", "Game.Scripts.Integrations",
                .Field("_ab", &AbGroup::_ab)
                .Field("_isHidden", &AbGroup::_isHidden)
                .Field("_defaults", &AbGroup::_defaults)
                .Field("_variables", &AbGroup::_variables))
ENGINE_REGISTER(AdFeatureCanvasSwitcher, "Game.Scripts.Integrations.AdFeatureCanvasSwitcher",
                "Game.Scripts.Integrations", .Field("_canvas", &AdFeatureCanvasSwitcher::_canvas)
                .Field("_rawParams", &AdFeatureCanvasSwitcher::_rawParams))
ENGINE_REGISTER(BGBuildingsTest, "Game.Scripts.Integrations.BGBuildingsTest", "Game.Scripts.Integrations",
                .Field("_enabled", &BGBuildingsTest::_enabled))

void AbGroupEntriesContainer::Apply() const {
  for (const auto& value : Values)
    if (value) value->Apply();
}

// A/B group.

std::vector<std::string> AbGroup::GetKeys() const {
  std::vector<std::string> keys{std::string(DefaultKey)};
  for (const AbGroupEntriesContainer& container : _variables) keys.push_back(container.Key);
  return keys;
}

void AbGroup::SetKey(std::string_view key) {
  if (!_ab.HasReference()) {
    Engine::Debug::LogError(fmt::format(fmt::runtime(UnboundLine), gameObject()->name()));
    return;
  }
  // The write takes effect through the change handler, so before Awake it just stores the key. An
  // unknown key is not refused here; ApplyKey turns it back to the default.
  if (_ab.Value() != key) _ab.SetValue(std::string(key));
}

void AbGroup::Awake() {
  if (!_ab.HasReference()) {
    Engine::Debug::LogError(fmt::format(fmt::runtime(UnboundLine), gameObject()->name()));
    return;
  }
  // Subscribing must come before ApplyKey: for an unknown starting key, ApplyKey merely sets the
  // property to the default and relies on this handler to apply the defaults.
  _ab.ValueChanged().Add(this, &AbGroup::OnAbChanged);
  subscribed = true;
  ApplyKey(std::string(_ab.Value()));
}

void AbGroup::OnDestroy() {
  if (subscribed && _ab.HasReference()) _ab.ValueChanged().Remove(this, &AbGroup::OnAbChanged);
  subscribed = false;
}

void AbGroup::OnAbChanged(const std::string&, const std::string& newValue) {
  // A copy: setting the key back below changes what the argument may refer to.
  const std::string key = newValue;
  // For an unknown key "x" the nested change to "default" has already raised the event by the time
  // ApplyKey returns false, so listeners hear "default" once and "x" not at all.
  if (ApplyKey(key)) onAbChanged.Raise(key);
}

bool AbGroup::ApplyKey(const std::string& key) {
  // Tested before the containers, so a container that is itself keyed "default" is not reached. If
  // containers share another key, the first one is used.
  if (key == DefaultKey) {
    for (const auto& value : _defaults)
      if (value) value->Apply();
    return true;
  }
  auto container = std::find_if(_variables.begin(), _variables.end(),
                                [&](const AbGroupEntriesContainer& c) { return c.Key == key; });
  if (container == _variables.end()) {
    Engine::Debug::LogWarning(fmt::format(fmt::runtime(UnknownKeyLine), gameObject()->name(), key));
    // The change this raises applies the defaults and reports the default key.
    _ab.SetValue(std::string(DefaultKey));
    return false;
  }
  // Defaults that the container overrides are left out so that a property does not pass through
  // its default on the way. With defaults A = 1, B = 2 and a container setting B = 5, A becomes 1
  // and B goes straight to 5.
  std::vector<std::string> setByContainer;
  for (const auto& value : container->Values)
    if (value) setByContainer.push_back(value->GUID());
  for (const auto& value : _defaults) {
    if (!value) continue;
    if (std::find(setByContainer.begin(), setByContainer.end(), value->GUID()) == setByContainer.end()) value->Apply();
  }
  container->Apply();
  return true;
}

// Ad feature canvas.

void AdFeatureCanvasSwitcher::OnEnable() {
  if (!_canvas) _canvas = GetComponent<Engine::UI::Canvas>();
  if (!_rawParams.HasReference()) {
    Engine::Debug::LogError(std::string(ParamsRejectedLine) + "no parameter property is set");
    return;
  }
  _rawParams.ValueChanged().Add(this, &AdFeatureCanvasSwitcher::OnRawParamsChanged);
  subscribed = true;
  // Changes made while the component was disabled were not heard, so the current text is read on
  // every enable.
  UpdateCanvas(_rawParams.Value());
}

void AdFeatureCanvasSwitcher::OnDisable() {
  if (subscribed && _rawParams.HasReference())
    _rawParams.ValueChanged().Remove(this, &AdFeatureCanvasSwitcher::OnRawParamsChanged);
  subscribed = false;
}

void AdFeatureCanvasSwitcher::OnRawParamsChanged(const std::string&, const std::string& newValue) {
  UpdateCanvas(newValue);
}

void AdFeatureCanvasSwitcher::UpdateCanvas(const std::string& raw) {
  // A malformed text keeps the last good parameters; never read ones hide the canvas.
  try {
    params.Parse(raw);
  } catch (const ParamListError& error) {
    Engine::Debug::LogError(std::string(ParamsRejectedLine) + error.what());
  }
  // Runs after a rejected text too. A start level of 0 shows the canvas and -1 hides it; IsParsed
  // comes first so that the level is not consulted before a text has been read.
  if (Engine::UI::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(params.IsParsed() && params.StartLevel() >= 0);
}

// Background buildings.

void BGBuildingsTest::Start() {
  // With no property bound, the object keeps its authored active state.
  if (!_enabled.HasReference()) return;
  _enabled.ValueChanged().Add(this, &BGBuildingsTest::OnEnabledChanged);
  subscribed = true;
  gameObject()->SetActive(_enabled.Value());
}

void BGBuildingsTest::OnDestroy() {
  // Unsubscribing waits for destruction because the handler itself deactivates the object; if
  // deactivation ended the subscription, a later true could not show it again.
  if (subscribed && _enabled.HasReference()) _enabled.ValueChanged().Remove(this, &BGBuildingsTest::OnEnabledChanged);
  subscribed = false;
}

void BGBuildingsTest::OnEnabledChanged(const bool&, const bool& newValue) { gameObject()->SetActive(newValue); }

}  // namespace Game::Scripts::Integrations
