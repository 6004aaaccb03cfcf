#include "debug/game/banner_inset.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/screen.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/banner_offseter.hpp"

ENGINE_REGISTER(DebugPanelBannerInset, "DebugPanelBannerInset", "Assembly-CSharp")

using Game::Scripts::Integrations::AdsManager;
using Game::Scripts::Integrations::IntegrationManager;
using Tarnwick::Core::Runtime::Debugging::DebugPanel;
using Tarnwick::Core::Runtime::Debugging::SafeAreaZone;

float DebugPanelBannerInset::BannerHeight() { return BannerOffseter::BannerHeight(); }

float DebugPanelBannerInset::DpToPixels(float dp) { return BannerOffseter::DpToPixels(dp); }

void DebugPanelBannerInset::Awake() { _debugPanel = GetComponent<DebugPanel>(); }

void DebugPanelBannerInset::UpdateOffset() {
  AdsManager* ads = nullptr;
  Game::Scripts::Integrations::ComponentRegistry* registry = IntegrationManager::ServiceLocator();
  if (!registry || !registry->TryGet(ads)) return;
  const bool shown = ads->IsShowingBanner();
  DebugPanel* panel = _debugPanel.Get();
  // Until the panel has its zones the state waits, so it is applied later.
  if (shown == _isBannerShown || !panel || !panel->initialized()) return;
  _isBannerShown = shown;
  int size = 0;
  if (shown) {
    // The height comes from outside: kept within the screen, so a wild one
    // neither overflows the whole pixels nor hides the panel.
    const float height = BannerHeight();
    const float screen = static_cast<float>(std::max(Engine::Screen::height(), 0));
    size = std::isfinite(height) ? static_cast<int>(std::clamp(height, 0.f, screen)) : 0;
  }
  panel->SetSafeAreaModifier(SafeAreaZone::Bottom, std::string(Reason), size);
}
