#pragma once
// The game's small privacy components: the privacy buttons, content shown
// only when a consent form is there, a platform switch, the translated window
// texts, a localised font, and a start-up line.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace Game::Scripts::Integrations {

enum class PrivacyAction : std::int32_t { PrivacySettings = 0, PrivacyPolicyLink = 1, TermOfUseLink = 2 };
ENGINE_ENUM_TYPE(PrivacyAction)

class PrivacyButton final : public Engine::Component {
  ENGINE_OBJECT(PrivacyButton, Engine::Component)
 public:
  void Start() override;
  void OnDestroy() override;

  PrivacyAction _privacyAction = PrivacyAction::PrivacySettings;

 private:
  void OnClick();
  Engine::Ref<Engine::UI::Button> _button;
  Engine::EventToken _clickToken;
};

// Shows its content exactly when a consent form is available (or, inverted, when none is).
class CMPChecker final : public Engine::Component {
  ENGINE_OBJECT(CMPChecker, Engine::Component)
 public:
  void OnEnable() override;

  Engine::Ref<Engine::SceneObject> _content;
  bool _isInvert = false;
};

// Deactivates its object on the platforms it names; this one is Android.
class DisableAtPlatform final : public Engine::Component {
  ENGINE_OBJECT(DisableAtPlatform, Engine::Component)
 public:
  void OnEnable() override;

  bool _ignoreInEdtior = true;
  bool _andorid = false;
  bool _ios = false;
};

class StartupLogger final : public Engine::Component {
  ENGINE_OBJECT(StartupLogger, Engine::Component)
 public:
  static constexpr std::string_view Line = "StartupLogger: the game has started";
  void Awake() override;
};

}  // namespace Game::Scripts::Integrations

namespace Game::VelmoraStore {

// An optional term name: used only when enabled.
struct OptionalTerm {
  ENGINE_TYPE(OptionalTerm)
 public:
  bool Enabled = false;
  std::string Value;
};

// Hands the translated window texts to the SDK when it wakes.
class VelmoraPrivacyPolicyLocalization final : public Engine::Component {
  ENGINE_OBJECT(VelmoraPrivacyPolicyLocalization, Engine::Component)
 public:
  void Awake() override;

  std::string _headerTems;
  std::string _defaultDescriptionTerms;
  std::string _tcfDescriptionTerms;
  std::string _privacyPolicyLinkTextTems;
  std::string _termsOfUseLinkTerms;
  std::string _acceptButtonTerms;
  OptionalTerm _defaultToTcfDescriptionTerms;
};

// Sets its text's font to the font the translation of `_fontTerm` names.
class LocalizedFontSetter final : public Engine::Component {
  ENGINE_OBJECT(LocalizedFontSetter, Engine::Component)
 public:
  static constexpr std::string_view CheckPrefix = "LocalizedFontSetter: font term ";
  static constexpr std::string_view FoundText = " found";
  static constexpr std::string_view MissingText = " missing";

  void OnEnable() override;
  void OnDisable() override;
  // Logs whether the term names an existing font.
  void CheckExist();

  std::string _fontTerm;
  Engine::Ref<Engine::UI::Text> _text;

 private:
  void Apply();
  Engine::EventToken _languageToken;
};

}  // namespace Game::VelmoraStore
