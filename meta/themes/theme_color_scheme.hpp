#pragma once
// What a level theme applies of a colour scheme, apart from the theme's own
// header so that the colour schemes can implement it.

namespace Game::Scripts::Runtime::Themes {

// The colour scheme a theme applies; the level run's colour schemes
// (ColorSchemes::ColorScheme) implement it.
class IThemeColorScheme {
 public:
  virtual ~IThemeColorScheme() = default;
  virtual void ApplySchemeMaterials() const = 0;
  virtual void ApplySchemeFog() const = 0;
};

}  // namespace Game::Scripts::Runtime::Themes
