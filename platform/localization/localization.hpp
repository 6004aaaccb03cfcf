#pragma once
// The localisation package: translated terms, the current language, its
// change event, and fonts named by a translation.
//
// Terms: content file "platform/localization.json"
//   { "languages": ["English", "Arabic"],                 the first is the default
//     "codes": {"English": "en", "Arabic": "ar"},          language codes
//     "rightToLeft": ["Arabic"],
//     "terms": { "Privacy/Header": {"English": "...", "Arabic": "..."} },
//     "fonts": { "MainFont": "fonts/main" } }           font names to font assets
// A term without a translation in the current language reads as the default
// language's text, then as empty. A remembered language (stored setting
// "Localization.Language") is the current one from the next start on.

#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "engine/ui/font.hpp"

namespace Platform::Localization {

class LocalizationManager {
 public:
  // `fixForRightToLeft` reverses the characters of a right-to-left language's text.
  static std::string GetTranslation(std::string_view term, bool fixForRightToLeft = true);
  static bool TryGetTranslation(std::string_view term, std::string& translation, bool fixForRightToLeft = true);
  static const std::string& CurrentLanguage();
  static constexpr std::string_view RememberedLanguageKey = "Localization.Language";

  // Ignored (logged) for a language the terms do not list. `remember` keeps
  // it for the next start.
  static void SetCurrentLanguage(std::string_view language, bool remember = false);
  static const std::vector<std::string>& Languages();
  // The code of each language, in the same order; empty where none is given.
  static const std::vector<std::string>& LanguageCodes();
  // The font asset named `name`; none when no such font exists.
  static Engine::UI::Font* GetFont(std::string_view name);
  static Engine::Event<>& OnLocalizeEvent();
  static void Reset();
};

}  // namespace Platform::Localization
