#pragma once
// The level-theme rule of the remote parameters: how many levels one theme
// lasts and which group of themes to use ("5;winter"). The remote parameter
// lists belong to the integrations layer, which installs the reader of this
// rule when the program starts; the meta-game only asks for the values.

#include <cstdint>
#include <string>
#include <string_view>

namespace Game::Scripts::Runtime::Themes {

struct LevelThemeValues {
  std::int32_t ChangeAfter = 0;
  std::string Group;
};

class LevelThemeParamsReader {
 public:
  using Reader = LevelThemeValues (*)(std::string_view raw);

  static void Install(Reader reader);
  // Reads the text strictly: throws on a malformed text, and when no reader
  // is installed.
  static LevelThemeValues Read(std::string_view raw);
};

}  // namespace Game::Scripts::Runtime::Themes
