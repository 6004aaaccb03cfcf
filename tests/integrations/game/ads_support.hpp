#pragma once
// Shared setup of the advertising tests: the SDK's advertising manager over
// the mediation stand-in (driven by hand), and a hub with an ads manager
// whose level number and parameter text are plain model members.

#include <memory>
#include <string>

#include "binding/models/members.hpp"
#include "engine/component.hpp"
#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/advertising/advertising.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/ads/ad_mediation.hpp"

namespace AdsTest {

using namespace Game::Scripts::Integrations;
using VelmoraSDK::Module::Advertising::AdvertisingManager;
using VelmoraSDK::Module::Advertising::IAdvertisingManager;
using VelmoraSDK::Module::Advertising::VelmoraAdvertising;
using Platform::Ads::AdActionResultType;
namespace Members = Tarnwick::MVVM::Runtime::Members;

// Frames of a quarter second: times add up exactly.
inline void Frames(int count) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(0.25f);
}

struct Sdk {
  std::shared_ptr<Platform::Ads::AdMediationStandIn> mediation = Platform::Ads::AdMediationControl();
  std::shared_ptr<AdvertisingManager> manager = std::make_shared<AdvertisingManager>();

  Sdk() {
    mediation->SetAutoPlay(false);
    VelmoraSDK::Velmora::ServiceLocator().Bind<IAdvertisingManager>().FromInstance(
        std::static_pointer_cast<IAdvertisingManager>(manager));
    manager->Initialize();
    VelmoraAdvertising::CreateInstance(std::static_pointer_cast<IAdvertisingManager>(manager));
  }
};

// A hub object holding one ads manager, built inactive and then woken.
struct Hub {
  std::shared_ptr<Members::IntProperty> level = std::make_shared<Members::IntProperty>();
  std::shared_ptr<Members::StringProperty> params = std::make_shared<Members::StringProperty>();
  Engine::Ref<IntegrationManager> hub;
  Engine::Ref<AdsManager> ads;

  explicit Hub(const std::string& rawParams = "3;1;level_end|revive", int levelNumber = 5) {
    level->SetValueWithoutNotify(levelNumber);
    params->SetValueWithoutNotify(rawParams);
    Engine::SceneObject* root = Engine::SceneObject::Create("Integrations");
    root->SetActive(false);
    auto* h = root->AddComponent<IntegrationManager>();
    h->_levelNumber.SetReference(level);
    Engine::SceneObject* child = Engine::SceneObject::Create("Ads");
    child->transform()->SetParent(root->transform());
    auto* a = child->AddComponent<AdsManager>();
    a->_rawParams.SetReference(params);
    hub = h;
    ads = a;
    root->SetActive(true);
    Frames(1);
  }
  AdsManager& Ads() { return *ads.Get(); }
};

inline void SdkReady() { VelmoraSDK::Velmora::OnInitialized().Raise(); }
inline void LevelLoaded() {
  Tarnwick::SceneManagement::Runtime::WorldGraphManager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene{});
}

}  // namespace AdsTest
