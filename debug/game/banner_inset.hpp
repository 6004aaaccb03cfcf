#pragma once
// Keeps the debug panel clear of a bottom banner: while the ads manager shows
// a banner, the panel reserves the banner's height at its bottom.

#include <string_view>

#include "debug/debug_panel.hpp"
#include "engine/component.hpp"

class DebugPanelBannerInset final : public Engine::Component {
  ENGINE_OBJECT(DebugPanelBannerInset, Engine::Component)
 public:
  static constexpr std::string_view Reason = "advertising-banner";

  // Pixels: the mediation client's adaptive banner height for the screen width.
  static float BannerHeight();
  static float DpToPixels(float dp);

  bool IsBannerShown() const { return _isBannerShown; }
  // Applies the banner's state when it changed since the last time.
  void UpdateOffset();

  void Awake() override;
  void Update() override { UpdateOffset(); }

 private:
  Engine::Ref<Tarnwick::Core::Runtime::Debugging::DebugPanel> _debugPanel;
  bool _isBannerShown = false;
};
