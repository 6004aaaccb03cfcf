/*
 * Keeps one list of distinct screen names for the whole process, which all of ScreenRecord's
 * static calls share.
 */
#include "app/game/screen_record.hpp"

#include <algorithm>

namespace Game::Headless {

namespace {
std::vector<std::string>& Screens() {
  static std::vector<std::string> screens;
  return screens;
}
}  // namespace

void ScreenRecord::Note(std::string_view screen) {
  if (screen.empty()) return;
  auto& screens = Screens();
  if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.emplace_back(screen);
}

// Hands out the live list, not a copy, so a later Note or Clear changes what the caller sees.
const std::vector<std::string>& ScreenRecord::Reached() { return Screens(); }

std::string ScreenRecord::Joined() {
  std::string joined;
  for (const auto& screen : Screens()) {
    if (!joined.empty()) joined += ", ";
    joined += screen;
  }
  return joined;
}

void ScreenRecord::Clear() { Screens().clear(); }

}  // namespace Game::Headless
