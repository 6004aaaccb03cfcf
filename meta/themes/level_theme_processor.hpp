#pragma once
// The level observer that dresses each level in its theme: after every level
// load it picks the theme from the level number and the remote parameters
// (levels per theme, theme group), applies it, publishes the current and the
// next theme's icons and the progress towards the next theme, and applies
// the theme's fog once the environment scene (or the level scene, without
// one) has loaded.
//
// With ChangeAfter 5 and three themes: levels 1-5 use theme 0, 6-10 theme 1,
// 11-15 theme 2, 16-20 theme 0 again; ChangeAfter 0 keeps theme 0.

#include <string>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/routine.hpp"
#include "meta/observers/game_observer.hpp"
#include "meta/themes/level_theme.hpp"
#include "meta/themes/level_theme_params.hpp"

namespace Game::Scripts::Runtime::Themes {

class LevelThemeProcessor final : public GameObservers::GameObserver {
  ENGINE_OBJECT(LevelThemeProcessor, GameObservers::GameObserver)
 public:
  struct ThemesGroup {
    ENGINE_TYPE(ThemesGroup)
   public:
    std::string Group;
    std::vector<Engine::Ref<LevelTheme>> LevelThemes;
  };

  void Init() override {}
  void OnAfterLevelLoad() override { ApplyCurrentTheme(); }
  void OnLevelStarted() override { levelStarted_ = true; }
  void OnEnable() override;
  void OnDisable() override;

  // The theme index for a level; -1 when the group has no themes.
  static int ThemeIndex(int levelNumber, int changeAfter, int themeCount);
  // The group named by the parameters, or the first; none without groups.
  const ThemesGroup* CurrentGroup() const;
  // The values last read successfully (none read yet: 0 and no group).
  const LevelThemeValues& Params() const { return params_; }

  // Authored: the current level number, the remote parameter text, and the
  // properties it publishes to.
  Tarnwick::MVVM::Runtime::Property<int> _levelNumber;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;
  Tarnwick::MVVM::Runtime::Property<int> _setPointsCount;
  Tarnwick::MVVM::Runtime::Property<int> _progressValue;
  Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>> _currentThemeIcon;
  Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Sprite>> _nextThemeIcon;
  std::vector<ThemesGroup> _levelThemes;

 private:
  void ReadParams();
  void OnRawParamsChanged();
  void ApplyCurrentTheme();
  Engine::Routine FogWhenLoaded(LevelTheme::FogStep fog);

  LevelThemeValues params_;
  bool levelStarted_ = false;
  Engine::RoutineHandle fogRoutine_;
};

}  // namespace Game::Scripts::Runtime::Themes
