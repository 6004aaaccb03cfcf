/*
 * Answers translation, language and font lookups from one process-wide state, filled from the
 * configuration on first use. Lookups go through Loaded(), which reads the config, settles the
 * language list and picks the current language; OnLocalizeEvent and Reset work on the state
 * without loading it. A change of language is stored before the event is raised, so a listener
 * that looks its term up again gets the new text.
 */
#include "platform/localization/localization.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Localization {

namespace {

struct State {
  bool loaded = false;
  nlohmann::json config = nlohmann::json::object();
  // Holds at least one entry once loaded, so its front serves as the default language without a
  // check.
  std::vector<std::string> languages;
  // Same length and order as languages; an empty string keeps the place of a language without a
  // code.
  std::vector<std::string> codes;
  std::string current;
  Engine::Event<> onLocalize;
};

State& S() {
  static State s;
  return s;
}

State& Loaded() {
  State& s = S();
  if (s.loaded) return s;
  s.loaded = true;
  s.config = Services::StandIn::LoadConfig("localization");
  if (auto it = s.config.find("languages"); it != s.config.end() && it->is_array())
    for (const auto& l : *it)
      if (l.is_string()) s.languages.push_back(l.get<std::string>());
  // A missing, malformed or empty list still yields one language; the front() calls below and in
  // TryGetTranslation rely on it.
  if (s.languages.empty()) s.languages.push_back("English");
  const auto codes = s.config.find("codes");
  for (const std::string& language : s.languages) {
    const bool known = codes != s.config.end() && codes->is_object() && codes->contains(language) &&
                       (*codes)[language].is_string();
    s.codes.push_back(known ? (*codes)[language].get<std::string>() : std::string());
  }
  // A remembered language that is no longer listed is ignored.
  const std::string remembered = Engine::PlayerPrefs::GetString(LocalizationManager::RememberedLanguageKey);
  const bool listed = std::find(s.languages.begin(), s.languages.end(), remembered) != s.languages.end();
  s.current = listed ? remembered : s.languages.front();
  return s;
}

// The result points into config and is good only until config changes. A missing level or one of
// the wrong type gives null. The term is a single key: "Privacy/Header" is not walked as a path.
const std::string* Text(const nlohmann::json& config, std::string_view term, const std::string& language) {
  auto terms = config.find("terms");
  if (terms == config.end() || !terms->is_object()) return nullptr;
  auto entry = terms->find(term);
  if (entry == terms->end() || !entry->is_object()) return nullptr;
  auto text = entry->find(language);
  return text != entry->end() && text->is_string() ? text->get_ptr<const std::string*>() : nullptr;
}

bool IsRightToLeft(const nlohmann::json& config, const std::string& language) {
  auto rtl = config.find("rightToLeft");
  if (rtl == config.end() || !rtl->is_array()) return false;
  return std::find(rtl->begin(), rtl->end(), language) != rtl->end();
}

}  // namespace

// When neither the current nor the default language has the term, this returns false and leaves
// translation untouched. Text borrowed from the default language is not reversed, even while the
// current language is right-to-left.
bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& translation, bool fixForRightToLeft) {
  State& s = Loaded();
  const std::string* text = Text(s.config, term, s.current);
  const bool own = text != nullptr;
  if (!text) text = Text(s.config, term, s.languages.front());
  if (!text) return false;
  translation = *text;
  // Whole code points stay together when reversed.
  if (own && fixForRightToLeft && IsRightToLeft(s.config, s.current)) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < translation.size();) {
      // Counts the lead byte plus the UTF-8 continuation bytes (10xxxxxx) after it. The bytes 61
      // C3 A9 split into 61 and C3 A9, and come out as C3 A9 61.
      std::size_t n = 1;
      while (i + n < translation.size() && (static_cast<unsigned char>(translation[i + n]) & 0xC0) == 0x80) ++n;
      points.push_back(translation.substr(i, n));
      i += n;
    }
    translation.clear();
    for (auto it = points.rbegin(); it != points.rend(); ++it) translation += *it;
  }
  return true;
}

std::string LocalizationManager::GetTranslation(std::string_view term, bool fixForRightToLeft) {
  std::string out;
  TryGetTranslation(term, out, fixForRightToLeft);
  return out;
}

const std::string& LocalizationManager::CurrentLanguage() { return Loaded().current; }

void LocalizationManager::SetCurrentLanguage(std::string_view language, bool remember) {
  State& s = Loaded();
  if (std::find(s.languages.begin(), s.languages.end(), language) == s.languages.end()) {
    Engine::Debug::LogWarning("Localization: no language " + std::string(language));
    return;
  }
  // Stored before the equality check, so remembering the language already in use still takes
  // effect for the next start.
  if (remember) Engine::PlayerPrefs::SetString(RememberedLanguageKey, language);
  if (s.current == language) return;
  s.current = std::string(language);
  s.onLocalize.Raise();
}

const std::vector<std::string>& LocalizationManager::Languages() { return Loaded().languages; }

const std::vector<std::string>& LocalizationManager::LanguageCodes() { return Loaded().codes; }

Engine::UI::Font* LocalizationManager::GetFont(std::string_view name) {
  State& s = Loaded();
  auto fonts = s.config.find("fonts");
  if (fonts == s.config.end() || !fonts->is_object()) return nullptr;
  auto path = fonts->find(name);
  if (path == fonts->end() || !path->is_string()) return nullptr;
  // The cast also gives null when the path leads to an asset that is not a font.
  return dynamic_cast<Engine::UI::Font*>(Engine::Content::TryLoad(path->get<std::string>()));
}

Engine::Event<>& LocalizationManager::OnLocalizeEvent() { return S().onLocalize; }

// Empties the state in place, listeners included. References handed out earlier still point at the
// same objects, which stay empty until the next lookup loads them again.
void LocalizationManager::Reset() {
  State& s = S();
  s.loaded = false;
  s.config = nlohmann::json::object();
  s.languages.clear();
  s.codes.clear();
  s.current.clear();
  s.onLocalize.Clear();
}

ENGINE_STATIC_RESET(&LocalizationManager::Reset)

}  // namespace Platform::Localization
