// The headless player: boots the bundled content, runs frames with simulated
// time, quits through the quit sequence and prints a one-line summary.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "app/game/aimer.hpp"
#include "app/game/level_driver.hpp"
#include "app/game/lobby_player.hpp"
#include "app/game/menu_player.hpp"
#include "app/game/screen_record.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "binding/models/data_model.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "framework/core/system_random.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "framework/saving/save_system.hpp"
#include "platform/ondrix/ondrix_plugin.hpp"
#include "integrations/privacy/privacy_window.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/consent/consent_client.hpp"
#include "platform/services/call_record.hpp"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "game: %s\n", message.c_str());
  return 2;
}

// A finite number from min to max. The library's range check lets "nan"
// through, since it compares false both ways.
CLI::Validator FiniteRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < min || value > max)
          return fmt::format("Value {} is not a number from {} to {}", text, min, max);
        return {};
      },
      fmt::format("FLOAT in [{} - {}]", min, max));
}

// Digits only: the library would wrap "-1" around to the largest seed.
const CLI::Validator WholeNumber(
    [](std::string& text) -> std::string {
      if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return {};
      return "Value " + text + " is not a whole number from 0";
    },
    "UINT");

// Logs each authored tween runner's completion, with where its target ended.
void PrintTweenRunners() {
  using Tarnwick::Tweening::Runtime::ITween;
  using Tarnwick::Tweening::Runtime::TweenRunnerBase;
  Engine::SceneManager::sceneLoaded().Add([](Engine::Scene scene, Engine::LoadSceneMode) {
    for (Engine::SceneObject* root : scene.GetRootGameObjects())
      for (TweenRunnerBase* runner : root->GetComponentsInChildren<TweenRunnerBase>(true))
        runner->TweenCompleted().Add(runner, [runner](ITween&) {
          const Engine::Transform* target = runner->_blackboard.transformTarget.Get();
          const Engine::Vector3 p = target ? target->position() : Engine::Vector3(0.f);
          Engine::Debug::Log(fmt::format("tween runner {0}: completed, {1} at ({2:.2f}, {3:.2f}, {4:.2f})",
                                         runner->gameObject()->name(), target ? target->gameObject()->name() : "none",
                                         p.x, p.y, p.z));
        });
  });
}

// The player's answers to the start-up privacy window and consent form: each
// is accepted half a simulated second after it appears, with a click on the
// window's accept button and the user's close of the form.
class HeadlessConsentUser {
 public:
  void Frame() {
    if (VelmoraSDK::Velmora::IsInitialized()) return;
    const double now = Engine::Time::timeAsDouble();
    if (Engine::UI::Button* accept = AcceptButton()) {
      if (windowSince_ < 0.0) windowSince_ = now;
      if (now - windowSince_ >= Delay && accept->Click()) {
        Engine::Debug::Log("headless player: accepted the privacy window");
        windowSince_ = -1.0;
      }
    }
    auto consent = Platform::Consent::ConsentControl();
    if (consent && consent->IsFormShowing()) {
      if (formSince_ < 0.0) formSince_ = now;
      if (now - formSince_ >= Delay && consent->CloseForm()) {
        Engine::Debug::Log("headless player: closed the consent form");
        formSince_ = -1.0;
      }
    }
  }

 private:
  static constexpr double Delay = 0.5;
  static Engine::UI::Button* AcceptButton() {
    using VelmoraSDK::Module::PrivacyPolicy::PrivacyPolicyController;
    for (const auto& object : Engine::World::Get().objects()) {
      if (object->destroyed()) continue;
      auto* controller = object->GetComponent<PrivacyPolicyController>();
      if (!controller || !controller->ActiveWindow()) continue;
      return controller->ActiveWindow()->_acceptButton.Get();
    }
    return nullptr;
  }
  double windowSince_ = -1.0;
  double formSince_ = -1.0;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays the game headless on authored content."};
  std::string contentDir = "content";
  std::string dataDir;
  int frames = 600;
  std::uint64_t seed = 1;
  std::string logLevel = "warning";
  int levels = 0;
  float levelSeconds = 120.f;
  app.add_option("--content", contentDir, "Folder of the authored content (holds project.json)");
  app.add_option("--data-dir", dataDir,
                 "Persistent data folder for saves and stored settings; every call to an outside service "
                 "(one JSON line each) is written to outside-calls.jsonl in it");
  app.add_option("--frames", frames, "Frames to run (1/60 s each)")->check(CLI::Range(0, 100000000));
  app.add_option("--seed", seed, "Seed of the random generator")->check(WholeNumber);
  app.add_option("--log-level", logLevel, "Lowest level printed: info, warning, error or exception");
  auto* levelsOption =
      app.add_option("--levels", levels,
                     "Levels to play through, each to its completion or failure, with a scripted finger that "
                     "taps the enemies")
          ->check(CLI::Range(0, 1000000));
  app.add_option("--level-seconds", levelSeconds,
                 "Seconds of play a level may take before the run stops as timed out")
      ->check(FiniteRange(0.0, 3600.0));
  std::string consent;
  app.add_option("--consent", consent,
                 "Consent status the consent-management stand-in reports (default: content/platform/consent.json): "
                 "Required shows the consent form after the privacy window at start-up; NotRequired, Obtained or "
                 "Unknown show none. The headless player accepts the privacy window (first run of a data folder) "
                 "and closes the consent form half a second after each appears")
      ->check(CLI::IsMember({"NotRequired", "Required", "Obtained", "Unknown"}));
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
  // An empty folder would resolve to the default one under the home folder.
  if (app.count("--data-dir") > 0 && dataDir.empty()) return Fail("--data-dir: an empty path names no folder");
  if (!dataDir.empty()) {
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Fail("--data-dir: cannot create " + dataDir + ": " + ec.message());
    Engine::Application::SetPersistentDataPath(dataDir);
  }
  Engine::Random::Shared().Seed(seed);
  // The game's own unseeded generators (chest rewards, shuffles) repeat too.
  Tarnwick::Core::Runtime::SystemRandom::SeedUnseeded(seed);
  if (!consent.empty()) Platform::Consent::OverrideStatus(Platform::Consent::ParseConsentStatus(consent));
  Engine::Application::SetPlaying(true);
  // The phone's clock (the piggy bank fills by it) runs with the simulated
  // time from the real moment of start-up, so a run fills it as a person's
  // session of that length would, the same on every run.
  Engine::LocalClock::SetSource([start = std::chrono::system_clock::now()] {
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(Engine::Time::realtimeAsDouble()));
  });

  if (levels > 0 && app.count("--frames") == 0) frames = 100000000;
  (void)levelsOption;

  Game::Headless::LevelDriver levelDriver(levels, levelSeconds);
  levelDriver.Attach();
  Game::Headless::Aimer aimer;
  Game::Headless::MenuPlayer menuPlayer;
  if (levels > 0) menuPlayer.Attach();

  PrintTweenRunners();
  // What the game would have told each outside service, for a person to read after the run.
  std::string recordError;
  if (!Platform::Services::CallRecord::WriteTo(Engine::Application::persistentDataPath() + "/outside-calls.jsonl",
                                               recordError))
    return Fail("--data-dir: " + recordError);
  // What the analytics service would have uploaded, one event per line.
  if (!Platform::Ondrix::WriteEventsTo(
          Engine::Application::persistentDataPath() + "/" + std::string(Platform::Ondrix::EventsFileName), recordError))
    return Fail("--data-dir: " + recordError);
  auto& player = Engine::Player::Current();
  try {
    player.Boot([&] { Engine::Content::LoadProject(contentDir); });
  } catch (const std::exception& e) {
    return Fail(std::string("start-up failed: ") + e.what());
  }

  // Runs are counted in the static container, saved on quit; the count
  // stops at its largest value.
  using Tarnwick::Saving::Runtime::SaveSystem;
  int runs = 0;
  if (auto* container = SaveSystem::Container()) {
    runs = container->GetInt("runs", 0);
    if (runs < std::numeric_limits<std::int32_t>::max()) ++runs;
    container->SetInt("runs", runs);
  }

  HeadlessConsentUser consentUser;
  Game::Headless::LobbyPlayer lobbyPlayer;
  int ran = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  const double simulatedStart = Engine::Time::realtimeAsDouble();
  for (; ran < frames && !Engine::Application::quitRequested() && !levelDriver.finished(); ++ran) {
    player.RunFrame();
    consentUser.Frame();
    if (levelDriver.playing()) Game::Headless::PlayWithOneFinger(menuPlayer, lobbyPlayer, aimer);
    levelDriver.Frame();
  }
  levelDriver.PrintEconomy();
  const double simulated = Engine::Time::realtimeAsDouble() - simulatedStart;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  lobbyPlayer.Release();
  const std::size_t alive = Engine::World::Get().objectCount();
  player.Quit();
  Platform::Services::CallRecord::CloseFile();
  Platform::Ondrix::CloseEventsFile();
  Engine::Application::SetPlaying(false);
  Engine::LocalClock::SetSource(nullptr);

  std::printf("game: run %d, ran %d frames, %zu objects alive, %zu errors logged", runs, ran, alive,
              Engine::Log::ErrorCount());
  if (levelDriver.playing()) std::printf(", %d levels completed", levelDriver.completed());
  if (lobbyPlayer.itemsOpened() > 0) std::printf(", %d shop openings", lobbyPlayer.itemsOpened());
  if (lobbyPlayer.statsUpgraded() > 0) std::printf(", %d stat upgrades", lobbyPlayer.statsUpgraded());
  if (lobbyPlayer.buildSteps() > 0) std::printf(", %d build steps", lobbyPlayer.buildSteps());
  if (lobbyPlayer.piggyBankClaims() > 0) std::printf(", %d piggy bank claims", lobbyPlayer.piggyBankClaims());
  const std::size_t failedSaves = SaveSystem::FailedSaveCount();
  if (failedSaves > 0) std::printf(", %zu saves failed", failedSaves);
  std::printf("\n");
  if (!Game::Headless::ScreenRecord::Reached().empty())
    std::printf("game: screens reached: %s\n", Game::Headless::ScreenRecord::Joined().c_str());
  // Wall time differs from run to run: on stderr, apart from the lines runs compare.
  std::fprintf(stderr, "game: %.1f s simulated in %.2f s of wall-clock time (%.0fx real time)\n", simulated, wall,
               wall > 0.0 ? simulated / wall : 0.0);
  int status = 0;
  if (levelDriver.timedOut()) {
    std::fprintf(stderr, "game: a level did not end within %g s\n", static_cast<double>(levelSeconds));
    status = 1;
  } else if (levelDriver.playing() && !levelDriver.finished()) {
    std::fprintf(stderr, "game: only %d of %d levels completed\n", levelDriver.completed(), levels);
    status = 1;
  }
  if (failedSaves > 0) {
    std::fprintf(stderr, "game: %zu saves failed; the progress of this run is not all on disk\n", failedSaves);
    status = 1;
  }
  return status;
}
