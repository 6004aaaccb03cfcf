#pragma once
// Boots the bundled game as a returning player (the privacy policy accepted
// on an earlier run, so the start scenes load without the window) and runs
// it until its start scenes settled; quits it again.

#include <cstdlib>
#include <string>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"

namespace TestSupport {

inline void BootBundledGame(int frames = 120) {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::PlayerPrefs::SetInt("VelmoraGDPR", 1);
  Engine::Application::SetPlaying(true);
  Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(std::string(root ? root : ".") + "/content"); });
  for (int frame = 0; frame < frames; ++frame) Engine::Player::Current().RunFrame();
}

inline void QuitBundledGame() {
  Engine::Player::Current().Quit();
  Engine::Application::SetPlaying(false);
  Engine::Statics::ResetAll();
}

}  // namespace TestSupport
