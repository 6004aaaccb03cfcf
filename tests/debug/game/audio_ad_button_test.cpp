// The debug button that plays the audio ad: straight through the
// integrator's interstitial entry, past the gates a level end would need.
#include <gtest/gtest.h>

#include "debug/game/debug_panel_content.hpp"
#include "tests/integrations/game/analytics_support.hpp"

namespace {

using namespace GameIntTest;
using Game::Scripts::Runtime::DebugPanelContent;

TEST(DebugAudioAd, PlaysTheInterstitialEntryWithoutItsGates) {
  DebugPanelContent::PlayAudioAd();  // no hub: nothing
  Platform::Services::Clients::Reset();
  auto client = Platform::Odeeo::AudioAdsControl();
  client->SetAutoPlay(false);
  client->SetInitialization("none");
  if (!VelmoraSDK::Velmora::IsInitialized()) StartSdk();
  // Five completed levels needed and no level manager: the level gate would refuse.
  Hub hub(Hub::Options{.withAudio = true, .audioParams = "5;30;level_end"});
  client->Succeed();
  client->SetAvailable("icon_inter", true, 2.0);
  const auto shows = [] { return CallRecord::Count(Platform::Odeeo::ClientName, "showAd"); };
  hub.Audio().TryPlayInterstitial("level_end");
  ASSERT_EQ(shows(), 0u);
  DebugPanelContent::PlayAudioAd();
  EXPECT_EQ(shows(), 1u);
  Engine::Destroy(hub.hub->gameObject());
  Engine::Player::Current().RunFrame();
}

}  // namespace
