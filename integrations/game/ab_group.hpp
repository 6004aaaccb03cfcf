#pragma once
// A/B groups and the small consumers of A/B values. An AbGroup switches a set
// of property values by one text key held in an A/B property: the default
// key applies the defaults, another key applies its container's values over
// the defaults it does not set, and an unknown key falls back to the default
// key. AdFeatureCanvasSwitcher shows its canvas while the feature's remote
// start level is 0 or more; BGBuildingsTest shows its object while a bool
// A/B value holds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/canvas.hpp"
#include "integrations/game/ab_tests_manager.hpp"
#include "integrations/game/typed_param_list.hpp"

namespace Game::Scripts::Integrations {

struct AbGroupEntriesContainer {
  ENGINE_TYPE(AbGroupEntriesContainer)
 public:
  std::string Key;
  std::vector<std::shared_ptr<IModelValue>> Values;

  void Apply() const;
};

class AbGroup final : public Engine::Component {
  ENGINE_OBJECT(AbGroup, Engine::Component)
 public:
  static constexpr std::string_view DefaultKey = "default";
  static constexpr std::string_view UnknownKeyLine = "A/B group {}: unknown key \"{}\", back to the default";
  static constexpr std::string_view UnboundLine = "A/B group {}: no key property is set";

  // Authored.
  Tarnwick::MVVM::Runtime::Property<std::string> _ab;
  bool _isHidden = false;
  std::vector<std::shared_ptr<IModelValue>> _defaults;
  std::vector<AbGroupEntriesContainer> _variables;

  // Raised with the new key after a change of the key has been applied.
  Engine::Event<const std::string&> onAbChanged;

  // The GUID of the key's member.
  std::string AbName() const { return MemberGUID(_ab); }
  // The current key; empty while the property is unbound.
  std::string AbValue() const { return _ab.HasReference() ? _ab.Value() : std::string(); }
  bool IsHidden() const { return _isHidden; }
  // The default key first, then each container's key.
  std::vector<std::string> GetKeys() const;
  void SetKey(std::string_view key);

  void Awake() override;
  void OnDestroy() override;

 private:
  // False when the key was unknown (the key is then set back to the default).
  bool ApplyKey(const std::string& key);
  void OnAbChanged(const std::string& oldValue, const std::string& newValue);

  bool subscribed = false;
};

class AdFeatureCanvasSwitcher final : public Engine::Component {
  ENGINE_OBJECT(AdFeatureCanvasSwitcher, Engine::Component)
 public:
  static constexpr std::string_view ParamsRejectedLine = "Ad feature parameters rejected: ";

  // Authored; the canvas defaults to the one on this object.
  Engine::Ref<Engine::UI::Canvas> _canvas;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

  const AdFeatureParams& Params() const { return params; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRawParamsChanged(const std::string& oldValue, const std::string& newValue);
  void UpdateCanvas(const std::string& raw);

  AdFeatureParams params;
  bool subscribed = false;
};

class BGBuildingsTest final : public Engine::Component {
  ENGINE_OBJECT(BGBuildingsTest, Engine::Component)
 public:
  // Authored.
  Tarnwick::MVVM::Runtime::Property<bool> _enabled;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnEnabledChanged(const bool& oldValue, const bool& newValue);

  bool subscribed = false;
};

}  // namespace Game::Scripts::Integrations
