#pragma once
// Keeps the game view above a bottom banner: while the ads manager shows a
// banner the main camera's viewport is raised by the banner's height (plus
// the bottom safe-area inset) and the offset camera fills the strip below.

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Integrations {
class AdsManager;
}

class BannerOffseter final : public Engine::Component {
  ENGINE_OBJECT(BannerOffseter, Engine::Component)
 public:
  float _editorBannerPercent = 0.1f;  // only inside the authoring tool
  Engine::Ref<Engine::Camera> Camera;
  Engine::Ref<Engine::Camera> CameraOffset;

  static Engine::Event<>& sOnAnyChange();

  // Pixels: the mediation client's adaptive banner height for the screen width.
  static float BannerHeight();
  // 0 on a screen without height.
  static float BannerHeightPercentage();
  static float DpToPixels(float value);
  static float iosPt();

  bool IsBannerShown() const { return isBannerShown; }
  void UpdateOffset();

  void OnEnable() override;
  void Update() override;

  static void Reset();

 private:
  bool IsBannerAvailable();

  Engine::Ref<Game::Scripts::Integrations::AdsManager> adsManager;
  bool isBannerShown = false;
};

// Empty content insets; nothing reads them.
struct ContentInsets {
  float top = 0.f, bottom = 0.f, left = 0.f, right = 0.f;
};
class ScreenInsetsProvider {
 public:
  static inline const float scaleFactor = 1.f;
  static inline const ContentInsets contentSafeAreaInsets{};
};
