/*
 * Each frame the component compares whether the ads manager shows a banner with the last state it
 * applied, and recomputes the camera rectangles when the two differ. UpdateOffset does that work,
 * also on every enable, and raises the shared change event at its end, so listeners run after the
 * new rectangles are set.
 */
#include "integrations/game/banner_offseter.hpp"

#include "binding/components/safe_area_fitter.hpp"
#include "engine/player.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/game/ads_manager.hpp"
#include "platform/ads/ad_mediation.hpp"
#include "platform/services/stand_in.hpp"

ENGINE_REGISTER(BannerOffseter, "BannerOffseter", "Assembly-CSharp",
                .Field("_editorBannerPercent", &BannerOffseter::_editorBannerPercent)
                .Field("Camera", &BannerOffseter::Camera)
                .Field("CameraOffset", &BannerOffseter::CameraOffset))

using Game::Scripts::Integrations::AdsManager;
using Game::Scripts::Integrations::IntegrationManager;

// The function-local static is built on first use and shared by all instances; Reset drops its
// subscribers.
Engine::Event<>& BannerOffseter::sOnAnyChange() {
  static Engine::Event<> event;
  return event;
}

void BannerOffseter::Reset() { sOnAnyChange().Clear(); }
ENGINE_STATIC_RESET(&BannerOffseter::Reset)

float BannerOffseter::DpToPixels(float value) { return Engine::Screen::dpi() * value / 160.f; }

float BannerOffseter::iosPt() { return Engine::Screen::dpi() / 163.f; }

// Yields 0 without a mediation client. The client's height is scaled from dp: 50 dp at 320 dpi
// gives 100 pixels.
float BannerOffseter::BannerHeight() {
  auto mediation = Platform::Services::Clients::Get<Platform::Ads::IAdMediation>();
  if (!mediation) return 0.f;
  return DpToPixels(mediation->AdaptiveBannerHeight(static_cast<float>(Engine::Screen::width())));
}

float BannerOffseter::BannerHeightPercentage() {
  const int height = Engine::Screen::height();
  return height > 0 ? BannerHeight() / static_cast<float>(height) : 0.f;
}

// The manager is looked up again on each call until found, so it may register late; until then the
// answer is false.
bool BannerOffseter::IsBannerAvailable() {
  if (!adsManager) {
    if (auto* registry = IntegrationManager::ServiceLocator()) {
      AdsManager* found = nullptr;
      if (registry->TryGet(found)) adsManager = found;
    }
  }
  AdsManager* manager = adsManager.Get();
  return manager && manager->IsShowingBanner();
}

void BannerOffseter::UpdateOffset() {
  const bool shown = IsBannerAvailable();
  if (shown != isBannerShown) Tarnwick::Components::Runtime::SafeAreaFitter::SetIsUpdateBottomArea(!shown);
  isBannerShown = shown;
  float offset = 0.f;
  const int height = Engine::Screen::height();
  // Fractions of screen height: a 100-pixel banner over a 40-pixel inset on a 2000-pixel screen
  // gives 0.05 + 0.02 = 0.07.
  if (shown && height > 0)
    offset = BannerHeightPercentage() + Engine::Screen::safeArea().y / static_cast<float>(height);
  if (Engine::Camera* main = Camera.Get()) main->SetRect(Engine::Rect{0.f, offset, 1.f, 1.f});
  if (Engine::Camera* strip = CameraOffset.Get()) {
    Engine::Rect rect = strip->rect();
    rect.height = offset;
    strip->SetRect(rect);
  }
  sOnAnyChange().Raise();
}

void BannerOffseter::OnEnable() { UpdateOffset(); }

void BannerOffseter::Update() {
  if (IsBannerAvailable() != isBannerShown) UpdateOffset();
}
