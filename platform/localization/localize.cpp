/*
 * Keeps a text label showing its translated term with the named placeholders filled in. Enabling a
 * label subscribes it to the language event and shows it once; language, term and parameter
 * changes then lead to Localize::OnLocalize, which translates, gathers the parameters on its
 * object, substitutes them and sets the label. Disabling ends the subscription, and the next
 * enable catches up on what changed meanwhile.
 */
#include "platform/localization/localize.hpp"

#include "platform/localization/localization.hpp"

namespace Platform::Localization {

ENGINE_REGISTER(LocalizationParam, "Platform.Localization.LocalizationParam", "Platform",
                .Field("name", &LocalizationParam::name)
                .Field("value", &LocalizationParam::value))
ENGINE_REGISTER(Localize, "Platform.Localization.Localize", "Platform",
                .Field("term", &Localize::term)
                .Field("target", &Localize::target))
ENGINE_REGISTER(LocalizationParamsManager, "Platform.Localization.LocalizationParamsManager", "Platform",
                .Field("parameters", &LocalizationParamsManager::parameters))

void ApplyParameters(std::string& text, const std::vector<LocalizationParam>& params) {
  // One pass from the left: a value is never scanned again, so a value that
  // itself looks like "{name}" is shown as it is.
  std::size_t at = 0;
  while ((at = text.find('{', at)) != std::string::npos) {
    const std::size_t end = text.find('}', at + 1);
    if (end == std::string::npos) return;
    // A view into text, so it must not be used after the replace below.
    const std::string_view name(text.data() + at + 1, end - at - 1);
    const LocalizationParam* found = nullptr;
    // The search runs to the end, so the last of several equal names wins.
    for (const auto& p : params)
      if (p.name == name) found = &p;
    if (!found) {
      at = end + 1;
      continue;
    }
    const std::string value = found->value;
    text.replace(at, end - at + 1, value);
    // Continues behind the inserted value: in "Hi {n}!" with n = "Anna", at goes from 3 to 7, the
    // "!".
    at += value.size();
  }
}

void Localize::SetTerm(std::string_view newTerm) {
  term.assign(newTerm.data(), newTerm.size());
  OnLocalize();
}

void Localize::OnLocalize() {
  Engine::UI::Text* label = target.Get();
  if (!label) label = GetComponent<Engine::UI::Text>();
  if (!label) return;
  // A failed lookup leaves the previous text in scratch_, so it is overwritten with the term
  // itself, which the label then shows.
  if (!LocalizationManager::TryGetTranslation(term, scratch_)) scratch_ = term;
  params_.clear();
  for (const auto* holder : GetComponents<LocalizationParamsManager>())
    params_.insert(params_.end(), holder->parameters.begin(), holder->parameters.end());
  ApplyParameters(scratch_, params_);
  label->SetText(scratch_);
}

void Localize::OnEnable() {
  languageToken_ = LocalizationManager::OnLocalizeEvent().Add(this, [this] { OnLocalize(); });
  OnLocalize();
}

void Localize::OnDisable() { LocalizationManager::OnLocalizeEvent().Remove(languageToken_); }

std::string LocalizationParamsManager::GetParameterValue(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  return {};
}

void LocalizationParamsManager::SetParameterValue(std::string_view name, std::string_view value, bool localize) {
  LocalizationParam* slot = nullptr;
  // Picks the last match, the one ApplyParameters would use among duplicates in this list.
  for (auto& p : parameters)
    if (p.name == name) slot = &p;
  if (!slot) slot = &parameters.emplace_back(LocalizationParam{std::string(name), {}});
  slot->value.assign(value.data(), value.size());
  // Passing false lets a caller set several values and then refresh once with LocalizeLabels.
  if (localize) LocalizeLabels();
}

void LocalizationParamsManager::LocalizeLabels() {
  for (Localize* label : GetComponents<Localize>())
    if (label->isActiveAndEnabled()) label->OnLocalize();
}

}  // namespace Platform::Localization
