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
#include "gameplay/hero/player_weapon_controller.hpp"
#include "meta/tutorials/gameplay_tutorials.hpp"

namespace TestSupport {

// The first levels stop the game for the start tutorial until the player
// shoots: a test about something else fires the shots it waits for. Call it
// after each frame; it does nothing while no start tutorial runs.
inline void PassStartTutorial() {
  using Game::Scripts::Runtime::Tutorials::StartTutorial;
  for (int shot = 0; shot < 2; ++shot) {
    bool running = false;
    for (const StartTutorial* tutorial : Engine::FindObjectsOfType<StartTutorial>()) running |= tutorial->Running();
    if (!running) return;
    Game::Scripts::Runtime::Hero::PlayerWeaponController::ShootRequested.Raise();
  }
}

inline void BootBundledGame(int frames = 120) {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::PlayerPrefs::SetInt("VelmoraGDPR", 1);
  Engine::Application::SetPlaying(true);
  Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(std::string(root ? root : ".") + "/content"); });
  for (int frame = 0; frame < frames; ++frame) {
    Engine::Player::Current().RunFrame();
    PassStartTutorial();
  }
}

inline void QuitBundledGame() {
  Engine::Player::Current().Quit();
  Engine::Application::SetPlaying(false);
  Engine::Statics::ResetAll();
}

}  // namespace TestSupport
