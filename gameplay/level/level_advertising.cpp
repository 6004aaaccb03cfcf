#include "gameplay/level/level_advertising.hpp"

namespace Game::Scripts::Runtime::Level {

namespace {
LevelAdvertising::Finder& Installed() {
  static LevelAdvertising::Finder finder;
  return finder;
}
}  // namespace

ILevelAdvertising* LevelAdvertising::Find() { return Installed() ? Installed()() : nullptr; }
void LevelAdvertising::Install(Finder finder) { Installed() = std::move(finder); }

}  // namespace Game::Scripts::Runtime::Level
