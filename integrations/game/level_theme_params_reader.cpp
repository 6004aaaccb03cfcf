// Installs the reader of the level-theme rule for the meta-game's theme
// processor, over the typed parameter list of that rule.

#include "integrations/game/typed_param_list.hpp"
#include "meta/themes/level_theme_params.hpp"

namespace Game::Scripts::Integrations {

namespace {
Runtime::Themes::LevelThemeValues ReadLevelThemeParams(std::string_view raw) {
  LevelThemeParams params;
  params.Parse(raw);
  return {params.ChangeAfter(), params.Group()};
}
[[maybe_unused]] const bool installed = (Runtime::Themes::LevelThemeParamsReader::Install(&ReadLevelThemeParams), true);
}  // namespace

}  // namespace Game::Scripts::Integrations
