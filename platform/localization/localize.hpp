#pragma once
// The localisation package's scene components: a localised label and the
// named parameters of the labels on its object.
//
// A term's text may name parameters as "{name}"; the label shows the
// translation with each named parameter replaced by its value from the
// parameter components on the label's object. A parameter without a value
// stays as written, so a missing value is visible rather than silent.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Localization {

class LocalizationParamsManager;

// Replaces "{name}" with the value of each parameter; others stay as written.
struct LocalizationParam {
  ENGINE_TYPE(LocalizationParam)
 public:
  std::string name;
  std::string value;
};
void ApplyParameters(std::string& text, const std::vector<LocalizationParam>& params);

class Localize final : public Engine::Component {
  ENGINE_OBJECT(Localize, Engine::Component)
 public:
  // Authored: the term, and the label that shows it (else the label on this object).
  std::string term;
  Engine::Ref<Engine::UI::Text> target;

  const std::string& Term() const { return term; }
  // Sets the term and shows it at once.
  void SetTerm(std::string_view newTerm);
  // Shows the term in the current language with the current parameter values.
  void OnLocalize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::EventToken languageToken_;
  std::string scratch_;
  std::vector<LocalizationParam> params_;
};

class LocalizationParamsManager final : public Engine::Component {
  ENGINE_OBJECT(LocalizationParamsManager, Engine::Component)
 public:
  // Authored, in order.
  std::vector<LocalizationParam> parameters;

  // Empty when no such parameter exists.
  std::string GetParameterValue(std::string_view name) const;
  // Adds the parameter when it is new; with `localize` the labels of this
  // object show the new value at once.
  void SetParameterValue(std::string_view name, std::string_view value, bool localize = true);
  // Re-localises the labels on this object.
  void LocalizeLabels();
};

}  // namespace Platform::Localization
