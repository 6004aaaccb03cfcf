// The headless player: boots the bundled content, runs frames with simulated
// time, quits through the quit sequence and prints a one-line summary.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "game: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays the game headless on authored content."};
  std::string contentDir = "content";
  std::string dataDir;
  int frames = 600;
  std::uint64_t seed = 1;
  std::string logLevel = "warning";
  app.add_option("--content", contentDir, "Folder of the authored content (holds project.json)");
  app.add_option("--data-dir", dataDir, "Persistent data folder for saves and stored settings");
  app.add_option("--frames", frames, "Frames to run (1/60 s each)")->check(CLI::Range(0, 100000000));
  app.add_option("--seed", seed, "Seed of the random generator");
  app.add_option("--log-level", logLevel, "Lowest level printed: info, warning, error or exception");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  Engine::LogLevel level;
  if (!Engine::ParseLogLevel(logLevel, level))
    return Fail("--log-level: \"" + logLevel + "\" is not one of info, warning, error, exception");
  Engine::Log::SetTerminalLevel(level);

  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) return Fail("--content: " + contentDir + " is not a folder");
  if (!dataDir.empty()) {
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Fail("--data-dir: cannot create " + dataDir + ": " + ec.message());
    Engine::Application::SetPersistentDataPath(dataDir);
  }
  Engine::Random::Shared().Seed(seed);
  Engine::Application::SetPlaying(true);

  auto& player = Engine::Player::Current();
  try {
    player.Boot([&] { Engine::Content::LoadProject(contentDir); });
  } catch (const std::exception& e) {
    return Fail(std::string("start-up failed: ") + e.what());
  }

  int ran = 0;
  for (; ran < frames && !Engine::Application::quitRequested(); ++ran) player.RunFrame();
  const std::size_t alive = Engine::World::Get().objectCount();
  player.Quit();
  Engine::Application::SetPlaying(false);

  std::printf("game: ran %d frames, %zu objects alive, %zu errors logged\n", ran, alive, Engine::Log::ErrorCount());
  return 0;
}
