// The bundled game, headless: levels played as `game --levels` plays them;
// an interstitial is shown at a level end once the remote parameters allow
// it, and the mediation stand-in records the show.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "platform/ads/ad_mediation.hpp"
#include "platform/services/call_record.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Platform::Services::CallRecord;

TEST(HeadlessAds, AnInterstitialAtTheLevelEndPerTheRemoteParameters) {
  double completeAt = -1.0;
  auto token = WorldGraphManager::Level().AfterLoad.Add(
      [&](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
        completeAt = Engine::Time::timeAsDouble() + 2.0;
      });
  // A returning player: the SDK (and with it advertising) starts without
  // waiting for the privacy window.
  TestSupport::BootBundledGame(0);
  auto& player = Engine::Player::Current();
  int completed = 0;
  std::vector<std::size_t> showsAtEnd;
  for (int frame = 0; frame < 2000 && completed < 3; ++frame) {
    player.RunFrame();
    TestSupport::PassStartTutorial();
    if (completeAt >= 0.0 && Engine::Time::timeAsDouble() >= completeAt && !WorldGraphManager::IsLoading()) {
      completeAt = -1.0;
      WorldGraphManager::TryCompleteLevel();
      player.RunFrames(3);  // the stand-in opens and closes the ad
      std::size_t interstitials = 0;
      for (const auto& call : CallRecord::Calls(Platform::Ads::ClientName, "Show"))
        interstitials += call.args["type"].get<std::string>() == "Interstitial" ? 1 : 0;
      showsAtEnd.push_back(interstitials);
      if (++completed < 3) WorldGraphManager::TryLoadNextLevel();
    }
  }
  WorldGraphManager::Level().AfterLoad.Remove(token);
  ASSERT_EQ(completed, 3);

  std::vector<std::string> shows;
  for (const auto& call : CallRecord::Calls(Platform::Ads::ClientName, "Show"))
    shows.push_back(call.args["type"].get<std::string>() + ":" + call.args["placement"].get<std::string>());
  // "1;30;level_end|revive": the first level (number 0) is below the minimum,
  // the second shows one, the third falls within the cool-down.
  EXPECT_EQ(shows, (std::vector<std::string>{"Banner:main_banner", "Interstitial:level_end"}));
  ASSERT_EQ(showsAtEnd.size(), 3u);
  EXPECT_EQ(showsAtEnd[1], showsAtEnd[0] + 1);
  EXPECT_EQ(showsAtEnd[2], showsAtEnd[1]);
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);  // time runs again after the ad

  TestSupport::QuitBundledGame();
}

}  // namespace
