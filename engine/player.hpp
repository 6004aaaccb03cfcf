#pragma once
// The player: start-up phases, then frames.
//
// Start-up, in order: the after-code-load hooks; content assets loaded and
// enabled; the before-first-scene hooks; the first scene of the build list
// loaded and awake; the after-first-scene hooks.
//
// One frame: time advances; starts of new components; fixed steps from an
// accumulator on scaled time (none while the time scale is 0), each wrapped
// in the before/after fixed-update hooks around FixedUpdate, the physics step
// and the fixed-step routines; the before-update hook; starts; Update;
// asynchronous operations; routines; the after-update hook; the animation
// pass (animators, their events, rig constraints); LateUpdate;
// OnGUI; end-of-frame routines; delayed and deferred destroys.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/macros.hpp"

namespace Engine {

enum class LoadPhase { AfterCodeLoad, BeforeFirstScene, AfterFirstScene };

// Registers a start-up hook from a source file:
//   ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &MyType::Init)
class LoadHooks {
 public:
  static bool Add(LoadPhase phase, std::function<void()> hook);
  static void Run(LoadPhase phase);
};

#define ENGINE_LOAD_HOOK(Phase, Function)                                                \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_load_hook_, __COUNTER__) = \
      ::Engine::LoadHooks::Add(Phase, Function);

// The points where code outside components joins the frame loop.
enum class LoopPoint { BeforeFixedUpdate, AfterFixedUpdate, BeforeUpdate, AfterUpdate };

struct PlayerSettings {
  float frameDelta = 1.f / 60.f;  // simulated seconds per headless frame
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420.f;
};

class Player {
 public:
  static Player& Current();

  PlayerSettings& settings() { return settings_; }

  // Installs a step at a loop point; steps of one point run in install order.
  void AddLoopStep(LoopPoint point, std::function<void()> step);
  // The engine's own physics step and animation pass are installed through
  // engine/internal/player.hpp.
  struct Internal;

  // Runs the start-up phases. `loadContent` loads and enables the assets and
  // sets the build list; it runs between the first two phases. Throws the
  // content's or a hook's configuration error.
  void Boot(const std::function<void()>& loadContent);
  bool booted() const { return booted_; }

  void RunFrame();
  void RunFrame(float unscaledDelta);
  void RunFrames(int count);

  // The application's focus and pause messages.
  void SetFocus(bool focus);
  void SetPause(bool pause);

  // The quit sequence: OnApplicationQuit on every live component, then every
  // object and asset is destroyed, persistent ones included.
  void Quit();
  bool quitting() const { return quitting_; }
  bool hasQuit() const { return quit_; }

  // Raised during Quit before objects are destroyed.
  Event<> quittingEvent;

  void Reset();

 private:
  void RunPoint(LoopPoint point);

  PlayerSettings settings_;
  std::vector<std::function<void()>> steps_[4];
  std::function<void(float)> physicsStep_;
  std::function<void()> animationStep_;
  bool booted_ = false;
  bool quitting_ = false;
  bool quit_ = false;
};

// Static state that must start clean for each test registers a reset here.
class Statics {
 public:
  static bool OnReset(std::function<void()> reset);
  // Tears the world down and runs every registered reset.
  static void ResetAll();
};

#define ENGINE_STATIC_RESET(Function)                                                      \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_static_reset_, __COUNTER__) = \
      ::Engine::Statics::OnReset(Function);

}  // namespace Engine
