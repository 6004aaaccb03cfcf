#pragma once
// Boots the bundled game as a returning player (the privacy policy accepted
// on an earlier run, so the start scenes load without the window) and runs
// it until its start scenes settled; quits it again.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/world.hpp"
#include "framework/core/system_random.hpp"
#include "framework/scenes/world_graph_manager.hpp"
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

struct BundledGameOptions {
  // The application reports itself playing, as the game does on the phone.
  bool playing = true;
  // Frames run once booted.
  int frames = 120;
  // The content folder; empty: the source tree's.
  std::filesystem::path content;

  BundledGameOptions& Playing(bool value) {
    playing = value;
    return *this;
  }
  BundledGameOptions& Frames(int value) {
    frames = value;
    return *this;
  }
  BundledGameOptions& Content(std::filesystem::path value) {
    content = std::move(value);
    return *this;
  }
};

inline std::filesystem::path BundledContentFolder() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "content";
}

// A copy of the bundled content in the persistent data folder, for a test
// that changes a file of it before booting.
inline std::filesystem::path CopyBundledContent() {
  const std::filesystem::path folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  std::filesystem::create_directories(folder);
  std::filesystem::copy(BundledContentFolder(), folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  return folder;
}

inline void BootBundledGame(const BundledGameOptions& options) {
  const std::filesystem::path content = options.content.empty() ? BundledContentFolder() : options.content;
  Engine::PlayerPrefs::SetInt("VelmoraGDPR", 1);
  // As the game's default seed does: chest rewards and shuffles repeat, so
  // a played run ends the same way every time.
  Tarnwick::Core::Runtime::SystemRandom::SeedUnseeded(1);
  if (options.playing) Engine::Application::SetPlaying(true);
  Engine::Player::Current().Boot([&] { Engine::Content::LoadProject(content.string()); });
  for (int frame = 0; frame < options.frames; ++frame) {
    Engine::Player::Current().RunFrame();
    PassStartTutorial();
  }
}

inline void BootBundledGame(int frames = 120) { BootBundledGame(BundledGameOptions().Frames(frames)); }

// Runs frames until a level scene is loaded and no load is under way; false
// when none is after `maxFrames`.
inline bool RunUntilLevelLoaded(int maxFrames = 600) {
  using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (WorldGraphManager::Level().Loaded() && !WorldGraphManager::IsLoading()) return true;
    Engine::Player::Current().RunFrame();
  }
  return WorldGraphManager::Level().Loaded() && !WorldGraphManager::IsLoading();
}

// The first live object of that name with a T, or none.
template <typename T>
T* FindNamed(const std::string& name) {
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed() && object->name() == name)
      if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

inline void QuitBundledGame() {
  Engine::Player::Current().Quit();
  Engine::Application::SetPlaying(false);
  Engine::Statics::ResetAll();
}

}  // namespace TestSupport
