#pragma once
// The screens the headless player has reached in this run, in the order it
// first reached each: the run's summary prints them, so a run that skips a
// screen of the game between levels shows it.

#include <string>
#include <string_view>
#include <vector>

namespace Game::Headless {

class ScreenRecord {
 public:
  // Notes a screen; a screen already noted keeps its first place.
  static void Note(std::string_view screen);
  static const std::vector<std::string>& Reached();
  // Screens joined by ", ", for the summary line.
  static std::string Joined();
  static void Clear();
};

}  // namespace Game::Headless
