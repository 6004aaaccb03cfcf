#pragma once
// The game's operations in the debug panel's "Options" tab. So far: the
// integrations (a test interstitial, unlimited ad skips, the consent form,
// a test not-responding event) and the language.

#include <memory>
#include <string_view>

#include "binding/models/member_reference.hpp"
#include "debug/options_provider.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime {

class DebugPanelContent final : public Tarnwick::Core::Runtime::Debugging::OptionsProvider {
  ENGINE_OBJECT(DebugPanelContent, Tarnwick::Core::Runtime::Debugging::OptionsProvider)
 public:
  static constexpr std::string_view InterstitialPlacement = "debug_panel";
  static constexpr std::size_t LanguagesPerRow = 6;

  // Authored: the flag of unlimited ad skips.
  Tarnwick::MVVM::Runtime::Property<bool> _infinitySkipRV;

  void PopulateContent() override;

  // The toggle follows the flag without running its own change.
  void InfinitySkipRVChanged(bool value);

  void OnEnable() override;
  void OnDisable() override;

  Engine::UIElements::Toggle* infinitySkipRVToggle() const { return _infinitySkipRVToggle.get(); }

 private:
  void PopulateIntegrations();
  // One button per language code, in rows of six; empty and repeated codes are left out.
  void PopulateLanguages();
  Engine::Routine PopulateLanguagesNextFrame();

  std::shared_ptr<Engine::UIElements::Toggle> _infinitySkipRVToggle;
  Engine::EventToken _infinitySkipRVToken;
};

}  // namespace Game::Scripts::Runtime
