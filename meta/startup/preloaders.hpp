#pragma once
// The game's preloading modules that need nothing of the publisher SDK: the
// connectivity check, the first showing of the transition screen, and the
// component that hides the preloading canvas once the first level loads.
// (The waits for remote configuration and for consent live with the SDK's
// side of the game, integrations/game/startup/.)
//
// None of them fails: each ends when its condition holds, and an offline
// device passes.

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/routine.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/scenes/preloading.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime::Preloading {

// Checks the internet connection before the start scenes load, and after the
// first level runs the work that waited for a connection.
class InternetConnectionPreloader final : public Tarnwick::SceneManagement::Runtime::PreloadingModule {
  ENGINE_OBJECT(InternetConnectionPreloader, Tarnwick::SceneManagement::Runtime::PreloadingModule)
 public:
  // Starts a routine and returns its handle.
  using RoutineFactory = std::function<Engine::RoutineHandle()>;
  static constexpr float DefaultTimeout = 10.f;
  // The longest wait between two failed tests: 2^6 seconds.
  static constexpr int MaxBackOffExponent = 6;

  InternetConnectionPreloader() = default;

  void Init() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  // A preloading check, then the wait until it ends (online or offline).
  Engine::Routine Load() override;

  // The device reports some network reachability.
  static bool ReachableByDevice();
  bool IsPreloadingReachability() const { return _isPreloadingReachability; }
  bool IsProcessPreloadingReachability() const { return _isProcessPreloadingReachability; }
  bool IsFocusRegained() const { return _focusRegained; }
  bool IsFirstLevelLoaded() const { return _firstLevelLoaded; }
  bool IsSecondaryStarted() const { return _secondaryStarted; }
  std::size_t QueuedCount() const { return _secondaryQueue.size(); }

  // Stops a running check and starts a new one.
  void UpdatePreloadingReachability();
  // Queues work that waits for a connection after the first level; once the
  // secondary sequence has started the work is dropped (logged).
  void WaitSecondarySequenceReachability(RoutineFactory factory);
  // The connection test: false at once without reachability, else one GET
  // to the address; true only when it succeeds. Ends as a connection error
  // once the time-out passes without an answer.
  Engine::Routine CheckConnection(std::function<void(bool)> onResult);
  // Ends once the network is reached: back-off waits of 2^min(6, failures)
  // seconds of scaled time (ended early by a regained focus), each followed
  // by a test.
  Engine::Routine WaitForReachability();

  // The address of the connection test.
  const std::string& Address() const { return _address; }
  // Seconds; a value that is not above 0 reads as the default.
  float Timeout() const;

  // Authored.
  std::string _address = "https://connectivity.example.com/generate_204";
  float _timeout = DefaultTimeout;

 private:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;
  void OnLevelLoaded(Manager*, SceneHandle*, Engine::Scene);
  void OnFirstLevelFrame();
  Engine::Routine SecondarySequence();
  // The connection test writing its result. (Waits take only plain values:
  // g++ 12 may destroy a co_await temporary twice.)
  Engine::Routine TestConnection(bool* reached);

  bool _isPreloadingReachability = false;
  bool _isProcessPreloadingReachability = false;
  std::deque<RoutineFactory> _secondaryQueue;
  bool _focusRegained = false;
  bool _firstLevelLoaded = false;
  bool _secondaryStarted = false;
  bool _subscribed = false;
  Engine::RoutineHandle _preloadingCheck;
  Engine::RoutineHandle _focusReset;
};

// Shows the transition screen for the first time and ends once it covers
// the view; the first level's load uncovers it.
class EnableTransitionScreenPreloader final : public Tarnwick::SceneManagement::Runtime::PreloadingModule {
  ENGINE_OBJECT(EnableTransitionScreenPreloader, Tarnwick::SceneManagement::Runtime::PreloadingModule)
 public:
  EnableTransitionScreenPreloader() = default;
  void Init() override {}
  Engine::Routine Load() override;
};

// Hides the preloading canvas when the first level starts loading.
class PreloadingDisabler final : public Engine::Component {
  ENGINE_OBJECT(PreloadingDisabler, Engine::Component)
 public:
  PreloadingDisabler() = default;

  void OnEnable() override;
  void OnDisable() override;

  // Authored (optional).
  Engine::Ref<Engine::UI::Canvas> _canvas;

 private:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  void OnBeforeLoad(Manager*, Tarnwick::SceneManagement::Runtime::SceneHandle*);
};

}  // namespace Game::Scripts::Runtime::Preloading
