// Installs the level run's view of the ads manager: the win and fail
// interstitials through the manager registered with the integration hub.

#include "gameplay/level/level_advertising.hpp"
#include "integrations/advertising/advertising.hpp"
#include "integrations/game/ads_manager.hpp"

namespace Game::Scripts::Integrations {

namespace {

class AdsManagerLevelAdvertising final : public Runtime::Level::ILevelAdvertising {
 public:
  AdsManager* manager = nullptr;

  bool IsLocalPassInterstitial(std::string_view placement) const override {
    return manager->IsLocalPassInterstitial(placement);
  }
  bool IsInterstitialAvailable(std::string_view placement) const override {
    return VelmoraSDK::Module::Advertising::VelmoraAdvertising::IsAdAvailable(AdType::Interstitial, placement);
  }
  void TryToShowInterstitial(std::string_view placement) override { manager->TryToShowInterstitial(placement); }
  bool IsShowingInterstitial() const override { return manager->IsShowingInterstitial(); }
  bool IsRequestedShowingInterstitial() const override { return manager->IsRequestedShowingInterstitial(); }
};

// Good for one call: the manager is looked up again at every find.
Runtime::Level::ILevelAdvertising* FindLevelAdvertising() {
  static AdsManagerLevelAdvertising adapter;
  ComponentRegistry* registry = NEW::IntegrationManager::ServiceLocator();
  AdsManager* manager = nullptr;
  if (!registry || !registry->TryGet(manager)) return nullptr;
  adapter.manager = manager;
  return &adapter;
}

[[maybe_unused]] const bool installed = (Runtime::Level::LevelAdvertising::Install(&FindLevelAdvertising), true);

}  // namespace

}  // namespace Game::Scripts::Integrations
