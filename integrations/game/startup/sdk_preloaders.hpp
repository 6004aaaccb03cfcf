#pragma once
// The preloading modules that wait on the publisher SDK's side of the game:
// remote configuration (through the A/B manager of the integration hub) and
// privacy consent (through the SDK's container). They live here, after the
// meta-game layer, because the meta-game may not reach the integrations.

#include "engine/routine.hpp"
#include "integrations/game/startup/remote_configs_state.hpp"
#include "framework/scenes/preloading.hpp"
#include "meta/startup/preloaders.hpp"

namespace Game::Scripts::Runtime::Preloading {

// Waits for the remote values while the device is online, then one frame
// more; an offline device (or a game without an A/B manager) ends after the
// first frame.
class RemoteConfigPreloader final : public Tarnwick::SceneManagement::Runtime::PreloadingModule {
  ENGINE_OBJECT(RemoteConfigPreloader, Tarnwick::SceneManagement::Runtime::PreloadingModule)
 public:
  RemoteConfigPreloader() = default;

  void Init() override {}
  // Finds the connectivity check of the same manager.
  void LateInit() override;
  Engine::Routine Load() override;

  InternetConnectionPreloader* ConnectionPreloader() const { return _internetConnectionPreloader.Get(); }
  // The hub's A/B manager, or none.
  static const IRemoteConfigsState* FindRemoteConfigsState();

 private:
  Engine::Ref<InternetConnectionPreloader> _internetConnectionPreloader;
};

// Waits until consent passes (no consent form, or the user's consent is no
// longer required) and the privacy policy is accepted. A service the SDK does
// not provide counts as passing, with an error logged.
class PrivacyPolicyPreloader final : public Tarnwick::SceneManagement::Runtime::PreloadingModule {
  ENGINE_OBJECT(PrivacyPolicyPreloader, Tarnwick::SceneManagement::Runtime::PreloadingModule)
 public:
  PrivacyPolicyPreloader() = default;

  void Init() override {}
  Engine::Routine Load() override;
};

}  // namespace Game::Scripts::Runtime::Preloading
