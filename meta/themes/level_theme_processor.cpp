/*
 * Picks the theme for the current level number, applies it and publishes the progress and the
 * icons of this theme and the next. The raw parameters name the theme group and say how many
 * levels a theme lasts. OnEnable only reads them; a later change of the property reads them and
 * applies the theme as well. Fog can wait in a routine until the scene has loaded.
 */
#include "meta/themes/level_theme_processor.hpp"

#include <cmath>
#include <cstdint>
#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime::Themes {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

ENGINE_REGISTER(LevelThemeProcessor::ThemesGroup, "Game.Scripts.Runtime.Themes.LevelThemeProcessor+ThemesGroup",
                "Game.Scripts.Runtime",
                .Field("Group", &LevelThemeProcessor::ThemesGroup::Group)
                .Field("LevelThemes", &LevelThemeProcessor::ThemesGroup::LevelThemes))
ENGINE_REGISTER(LevelThemeProcessor, "Game.Scripts.Runtime.Themes.LevelThemeProcessor", "Game.Scripts.Runtime",
                .Field("_levelNumber", &LevelThemeProcessor::_levelNumber)
                .Field("_rawParams", &LevelThemeProcessor::_rawParams)
                .Field("_setPointsCount", &LevelThemeProcessor::_setPointsCount)
                .Field("_progressValue", &LevelThemeProcessor::_progressValue)
                .Field("_currentThemeIcon", &LevelThemeProcessor::_currentThemeIcon)
                .Field("_nextThemeIcon", &LevelThemeProcessor::_nextThemeIcon)
                .Field("_levelThemes", &LevelThemeProcessor::_levelThemes))

namespace {
// What the processor publishes is optional: an unbound property is skipped.
template <typename T>
void Publish(MVVM::Property<T>& property, const T& value) {
  if (property.HasReference()) property.SetValue(value);
}
}  // namespace

// With a change after 5 levels and 3 themes, levels 1 to 5 give index 0, levels 6 to 10 give 1,
// and level 16 is back at 0. Without themes the result is -1.
int LevelThemeProcessor::ThemeIndex(int levelNumber, int changeAfter, int themeCount) {
  if (themeCount <= 0) return -1;
  std::int64_t step = 0;
  // A zero would divide by zero; it keeps step at 0, so the first theme stays for good.
  if (changeAfter != 0) {
    // Widened to 64 bits before the subtraction, so the lowest int does not overflow.
    const float levels = static_cast<float>(std::int64_t{levelNumber} - 1);
    step = static_cast<std::int64_t>(std::trunc(levels / static_cast<float>(changeAfter)));
  }
  // The remainder takes the sign of step, so themeCount is added to lift it: level -4 with 5
  // levels per theme gives step -1, and with 3 themes index 2.
  return static_cast<int>(((step % themeCount) + themeCount) % themeCount);
}

// The first group whose name matches wins; an unknown name falls back to the first group in the
// list.
const LevelThemeProcessor::ThemesGroup* LevelThemeProcessor::CurrentGroup() const {
  if (_levelThemes.empty()) return nullptr;
  for (const ThemesGroup& group : _levelThemes)
    if (group.Group == params_.Group) return &group;
  return &_levelThemes.front();
}

void LevelThemeProcessor::OnEnable() {
  if (!_rawParams.HasReference()) return;
  _rawParams.VoidValueChanged().Add(this, &LevelThemeProcessor::OnRawParamsChanged);
  // A text set before the subscription raises no change, so it is read here.
  ReadParams();
}

void LevelThemeProcessor::OnDisable() {
  if (_rawParams.HasReference()) _rawParams.VoidValueChanged().Remove(this, &LevelThemeProcessor::OnRawParamsChanged);
}

void LevelThemeProcessor::ReadParams() {
  // While levelStarted_ is set the text is left unread; ApplyCurrentTheme clears the flag.
  if (levelStarted_ || !_rawParams.HasReference()) return;
  const std::string& raw = _rawParams.Value();
  // No text yet (the remote values have not arrived): nothing to read.
  if (raw.empty()) return;
  try {
    params_ = LevelThemeParamsReader::Read(raw);
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("LevelThemeProcessor {0}: the theme parameters \"{1}\" cannot be read ({2}); "
                                        "the last good ones stay",
                                        name(), raw, error.what()),
                            this);
    return;
  }
  Publish(_setPointsCount, params_.ChangeAfter);
}

void LevelThemeProcessor::OnRawParamsChanged() {
  // Runs inside the property's change: the writer must not see a theme fault.
  try {
    ReadParams();
    ApplyCurrentTheme();
  } catch (const std::exception& error) {
    Engine::Debug::LogException(error, this);
  }
}

void LevelThemeProcessor::ApplyCurrentTheme() {
  levelStarted_ = false;
  // Comes before the checks, so the earlier theme's objects go dark even when no new theme can be
  // applied.
  ThemeAnchorObject::DisableAll();
  const ThemesGroup* group = CurrentGroup();
  if (!group || group->LevelThemes.empty()) {
    Engine::Debug::LogError(fmt::format("LevelThemeProcessor {0}: {1}; no theme is applied", name(),
                                        group ? "the theme group \"" + group->Group + "\" has no themes"
                                              : std::string("there are no theme groups")),
                            this);
    return;
  }
  const int count = static_cast<int>(group->LevelThemes.size());
  const int levelNumber = _levelNumber.Value();
  const int index = ThemeIndex(levelNumber, params_.ChangeAfter, count);
  // The group is known to have themes here, so the index is between 0 and count - 1.
  const LevelTheme* theme = group->LevelThemes[static_cast<std::size_t>(index)].Get();
  if (!theme) {
    Engine::Debug::LogError(fmt::format("LevelThemeProcessor {0}: the theme at index {1} of \"{2}\" is missing", name(),
                                        index, group->Group),
                            this);
    return;
  }
  LevelTheme::FogStep fog = theme->ApplyThemeDeferringFog();
  // Wraps at the end: after index 2 of 3 comes 0, and a lone theme is its own successor.
  const LevelTheme* next = group->LevelThemes[static_cast<std::size_t>((index + 1) % count)].Get();
  // Counts from zero, so level 7 publishes 6.
  Publish(_progressValue, static_cast<int>(std::int64_t{levelNumber} - 1));
  Publish(_currentThemeIcon, theme->_icon);
  Publish(_nextThemeIcon, next ? next->_icon : Engine::Ref<Engine::Sprite>());

  // A routine still waiting would lay the earlier theme's fog over this one, so it is stopped even
  // when the new theme brings no fog.
  if (fogRoutine_) {
    StopCoroutine(fogRoutine_);
    fogRoutine_.Reset();
  }
  if (!fog) return;
  // While this object is inactive no routine is started, and the fog is applied without waiting
  // for the scene.
  if (gameObject()->activeInHierarchy()) fogRoutine_ = StartCoroutine(FogWhenLoaded(std::move(fog)));
  else fog();
}

// Takes the step by value, so it lives in the coroutine's own frame across the wait.
Engine::Routine LevelThemeProcessor::FogWhenLoaded(LevelTheme::FogStep fog) {
  // The scene to wait for is chosen at each check: the environment once it has a handle, the level
  // until then.
  co_await Engine::Until([] {
    WorldGraphManager::SceneWorkflow& environment = WorldGraphManager::Environment();
    return environment.Handle() ? environment.Loaded() : WorldGraphManager::Level().Loaded();
  });
  fog();
}

}  // namespace Game::Scripts::Runtime::Themes
