// The bundled game's start-up through its preloading modules, offline and
// online, with and without a consent form, as the stand-ins' answers set it:
// the start scenes wait for the privacy choices, and the first level loads
// behind the transition screen, which then uncovers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/button.hpp"
#include "engine/world.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/privacy/privacy_window.hpp"
#include "meta/startup/fade_screens.hpp"
#include "platform/consent/consent_client.hpp"
#include "platform/services/call_record.hpp"
#include "platform/web/web_request.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

namespace fs = std::filesystem;
using Platform::Services::CallRecord;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// The bundled content with the network's and the consent service's answers replaced.
fs::path BundledContent(const std::string& reachability, const std::string& consent) {
  // The answers are written into a copy, so the bundled content stays as it is for other tests.
  // Each file is replaced whole, and its stream closes at the end of the statement, so both are
  // complete when the folder is returned.
  const fs::path folder = TestSupport::CopyBundledContent();
  std::ofstream(folder / "platform" / "network.json", std::ios::trunc) << R"({"reachability": ")" << reachability
                                                                         << R"("})";
  std::ofstream(folder / "platform" / "consent.json", std::ios::trunc)
      << R"({"status": ")" << consent << R"(", "statusAfterForm": "Obtained", "formAvailable": true})";
  return folder;
}

// Walks the world's objects and skips destroyed ones that are still listed, so a component of a
// window already gone isn't returned. Null when there is none.
template <typename T>
T* Find() {
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed())
      if (auto* component = object->GetComponent<T>()) return component;
  return nullptr;
}

// The scene may not be known yet, so validity is asked first.
bool Loaded(const char* path) {
  const Engine::Scene scene = Engine::SceneManager::GetSceneByPath(path);
  return scene.IsValid() && scene.isLoaded();
}

TEST(BundledStartup, TheGameStartsThroughItsPreloadersOfflineOnlineWithOrWithoutConsent) {
  // `connectionTests` is the number of web requests expected and `form` tells whether a consent
  // form has to appear.
  struct Case {
    const char* reachability;
    const char* consent;
    std::size_t connectionTests;
    bool form;
  };
  // The two answers act independently: a connection test is made only when a network is reachable,
  // and the form shows only when consent is required, even offline.
  const Case cases[] = {
      {"NotReachable", "NotRequired", 0, false},
      {"LocalAreaNetwork", "NotRequired", 1, false},
      {"LocalAreaNetwork", "Required", 1, true},
      {"NotReachable", "Required", 0, true},
  };
  // The data path is global. It is kept here and put back after the last case, so later tests
  // don't write into a run's folder.
  const std::string dataFolder = Engine::Application::persistentDataPath();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reachability) + " " + c.consent);
    // Clears static state left by the previous case, so that each one starts like a new process.
    Engine::Statics::ResetAll();
    // A first run each time: no privacy choices stored yet.
    Engine::Application::SetPersistentDataPath(dataFolder + "/run-" + std::to_string(++run));
    const fs::path content = BundledContent(c.reachability, c.consent);
    Engine::Application::SetPlaying(true);
    // Opened before the boot, so that errors while the content loads count as well.
    Engine::LogCapture log;
    auto& player = Engine::Player::Current();
    player.Boot([&] { Engine::Content::LoadProject(content); });

    // The player answers the privacy window and the consent form a little
    // after each appears; the start scenes must not load before.
    int accepted = -1, closed = -1, mainLoaded = -1, levelLoaded = -1, uncovered = -1;
    for (int frame = 0; frame < 1200 && uncovered < 0; ++frame) {
      player.RunFrame();
      using VelmoraSDK::Module::PrivacyPolicy::PrivacyPolicyController;
      // Waits past frame 20 before accepting. A start scene that loaded too early would be
      // recorded in that time and fail the order check.
      if (auto* window = Find<PrivacyPolicyController>(); window && window->ActiveWindow() && frame > 20 && accepted < 0)
        if (window->ActiveWindow()->_acceptButton->Click()) accepted = frame;
      auto form = Platform::Consent::ConsentControl();
      // The form is left open for 20 more frames after the acceptance, for the same reason: with a
      // form, the scenes have to wait for this second answer too.
      if (form && form->IsFormShowing() && closed < 0 && accepted >= 0 && frame > accepted + 20)
        if (form->CloseForm()) closed = frame;
      if (mainLoaded < 0 && Loaded("scenes/main")) mainLoaded = frame;
      if (levelLoaded < 0 && WorldGraphManager::Level().Loaded()) levelLoaded = frame;
      auto* screen = Find<Game::Scripts::Runtime::TransitionFadeScreen>();
      // A missing or inactive screen counts as uncovered, but only once the level has loaded;
      // before that, a screen that hasn't appeared yet would end the loop too soon.
      if (levelLoaded >= 0 && uncovered < 0 && (!screen || !screen->gameObject()->activeSelf())) uncovered = frame;
    }
    ASSERT_GE(accepted, 0) << "the privacy window showed";
    EXPECT_EQ(closed >= 0, c.form);
    ASSERT_GE(mainLoaded, 0);
    // Compared with the last answer given: the closing of the form where there is one, otherwise
    // the acceptance of the window.
    EXPECT_GT(mainLoaded, c.form ? closed : accepted) << "the start scenes waited for the privacy choices";
    ASSERT_GE(levelLoaded, 0);
    ASSERT_GE(uncovered, 0) << "the transition screen uncovered after the first level";
    EXPECT_GT(uncovered, levelLoaded + 1) << "the uncovering starts a frame after the level's load";
    EXPECT_TRUE(Loaded("scenes/level_1"));
    EXPECT_EQ(CallRecord::Count(Platform::Web::WebClientStandIn::ClientName, "Get"), c.connectionTests);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
    player.Quit();
    Engine::Application::SetPlaying(false);
  }
  Engine::Application::SetPersistentDataPath(dataFolder);
}

TEST(BundledStartup, LevelButtonsLoadTheNextLevelBehindTheTransitionScreen) {
  // No frames are run by the boot itself; the loop below runs them until the level is there.
  TestSupport::BootBundledGame(
      TestSupport::BundledGameOptions().Frames(0).Content(BundledContent("LocalAreaNetwork", "NotRequired")));
  auto& player = Engine::Player::Current();
  for (int frame = 0; frame < 600 && !WorldGraphManager::Level().Loaded(); ++frame) player.RunFrame();
  // Gives the first transition time to finish, so that the screen seen active after the click
  // belongs to the new one.
  player.RunFrames(60);
  ASSERT_TRUE(Loaded("scenes/level_1"));
  Engine::UI::Button* next = nullptr;
  for (const auto& object : Engine::World::Get().objects())
    if (!object->destroyed() && object->name() == "NextLevelButton") next = object->GetComponent<Engine::UI::Button>();
  ASSERT_NE(next, nullptr);
  auto* screen = Find<Game::Scripts::Runtime::TransitionFadeScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(next->Click());
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  // Checked right after the click with no frame run: the screen is up, but the level behind it
  // hasn't been swapped.
  EXPECT_TRUE(Loaded("scenes/level_1")) << "the old level stays until the view is covered";
  for (int frame = 0; frame < 600 && !Loaded("scenes/level_2"); ++frame) player.RunFrame();
  EXPECT_TRUE(Loaded("scenes/level_2"));
  // The new level is loaded while the screen still covers the view, so the uncovering is waited
  // for separately, again with a limit.
  for (int frame = 0; frame < 600 && screen->gameObject()->activeSelf(); ++frame) player.RunFrame();
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  TestSupport::QuitBundledGame();
}

}  // namespace
