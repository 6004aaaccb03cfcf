/*
 * Waits for the first level load after Awake, lets one more frame pass, then creates the watchdog
 * and starts it checking. A static event links GenerateANR to the enabled instances, so a caller
 * needs no reference to one. Both subscriptions capture this, so their tokens are kept and used to
 * drop them in OnDisable and OnDestroy.
 */
#include "integrations/anrchecker/anr_checker_starter.hpp"

#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Integrations {

ENGINE_REGISTER(AnrCheckerStarter, "Game.Scripts.Integrations.AnrCheckerStarter", "Game.Scripts.Integrations",
                .Field("_isAutoStart", &AnrCheckerStarter::_isAutoStart))

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Built on first use, so a caller or the static reset below finds a live event whatever the order
// of static initialization.
Engine::Event<>& AnrCheckerStarter::sGenerateAnrRequested() {
  static Engine::Event<> event;
  return event;
}

ENGINE_STATIC_RESET([] { AnrCheckerStarter::ResetStatics(); })

void AnrCheckerStarter::GenerateANR() { sGenerateAnrRequested().Raise(); }

void AnrCheckerStarter::Awake() {
  if (!_isAutoStart) return;
  _afterLoadToken = WorldGraphManager::Level().AfterLoad.Add(
      this, [this](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
        // Unsubscribing first makes this a one-time start: later level loads do not create a
        // second watchdog.
        RemoveAfterLoad();
        StartCoroutine(StartNextFrame());
      });
}

void AnrCheckerStarter::RemoveAfterLoad() {
  WorldGraphManager::Level().AfterLoad.Remove(_afterLoadToken);
  _afterLoadToken = {};
}

Engine::Routine AnrCheckerStarter::StartNextFrame() {
  co_await Engine::NextFrame{};
  // A failure to make the native watchdog ends this routine (logged); no watchdog runs.
  anrChecker = std::make_unique<VelmoraSDK::Module::AnrChecker::AnrChecker>();
  anrChecker->StartChecking();
}

void AnrCheckerStarter::OnEnable() {
  _generateToken = sGenerateAnrRequested().Add(this, [this] { OnGenerateAnrRequested(); });
}

void AnrCheckerStarter::OnDisable() {
  sGenerateAnrRequested().Remove(_generateToken);
  _generateToken = {};
}

void AnrCheckerStarter::OnGenerateAnrRequested() {
  // A request that comes before StartNextFrame has made the watchdog is ignored.
  if (anrChecker) anrChecker->GenerateTestAnr();
}

void AnrCheckerStarter::OnDestroy() {
  RemoveAfterLoad();
  anrChecker.reset();  // joins the watchdog's thread
}

}  // namespace Game::Scripts::Integrations
