/*
 * Holds one finder for the whole program in a function-local static, which exists from its first
 * use, whichever unit installs first. Find calls it anew each time.
 */
#include "gameplay/level/level_advertising.hpp"

#include <utility>

namespace Game::Scripts::Runtime::Level {

namespace {
LevelAdvertising::Finder& Installed() {
  static LevelAdvertising::Finder finder;
  return finder;
}
}  // namespace

ILevelAdvertising* LevelAdvertising::Find() { return Installed() ? Installed()() : nullptr; }
LevelAdvertising::Finder LevelAdvertising::Install(Finder finder) { return std::exchange(Installed(), std::move(finder)); }

}  // namespace Game::Scripts::Runtime::Level
