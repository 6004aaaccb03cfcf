#include "meta/themes/level_theme_params.hpp"

#include <stdexcept>

namespace Game::Scripts::Runtime::Themes {

namespace {
// Set once from a static initialiser: code, not state, so no reset clears it.
LevelThemeParamsReader::Reader& Installed() {
  static LevelThemeParamsReader::Reader reader = nullptr;
  return reader;
}
}  // namespace

void LevelThemeParamsReader::Install(Reader reader) { Installed() = reader; }

LevelThemeValues LevelThemeParamsReader::Read(std::string_view raw) {
  if (!Installed()) throw std::runtime_error("no reader of the level-theme parameters is installed");
  return Installed()(raw);
}

}  // namespace Game::Scripts::Runtime::Themes
