#pragma once
// Starts one not-responding watchdog a frame after the first level has
// loaded, and lets debug tools fire its test event. The watchdog stops when
// the starter is destroyed (at the latest when the engine shuts down).

#include <memory>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "integrations/anrchecker/anr_checker.hpp"

namespace Game::Scripts::Integrations {

class AnrCheckerStarter final : public Engine::Component {
  ENGINE_OBJECT(AnrCheckerStarter, Engine::Component)
 public:
  // Every enabled starter with a watchdog fires its test event.
  static void GenerateANR();
  static void ResetStatics() { sGenerateAnrRequested().Clear(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool _isAutoStart = true;
  std::unique_ptr<VelmoraSDK::Module::AnrChecker::AnrChecker> anrChecker;

 private:
  static Engine::Event<>& sGenerateAnrRequested();
  void OnGenerateAnrRequested();
  Engine::Routine StartNextFrame();
  void RemoveAfterLoad();

  Engine::EventToken _afterLoadToken;
  Engine::EventToken _generateToken;
};

}  // namespace Game::Scripts::Integrations
