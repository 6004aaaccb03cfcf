/*
 * Drives the program from start-up through its frames to shutdown. Boot runs the registered load
 * hooks around content and first-scene loading, then RunFrame advances the shared time state and
 * calls the world, physics, routine and animation stages in a fixed order. Start-up hooks and
 * resets sit in function-level lists filled by registration, while loop steps belong to the single
 * Player. Quit ends the frames for good until Reset, which ResetAll calls along with the other
 * subsystems' resets.
 */
#include "engine/player.hpp"

#include <algorithm>
#include <mutex>

#include "engine/internal/routines.hpp"
#include "engine/internal/scene_manager.hpp"
#include "engine/internal/time_state.hpp"
#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/prefs.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace Engine {

namespace {
// Registration macros call this while static objects are still being set up. A static inside the
// function exists from its first use, whichever source file comes first.
std::vector<std::function<void()>>& Hooks(LoadPhase phase) {
  static std::vector<std::function<void()>> hooks[3];
  return hooks[static_cast<int>(phase)];
}
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

// The constant true gives ENGINE_LOAD_HOOK a value to initialise its static variable with, which
// is what triggers the call.
bool LoadHooks::Add(LoadPhase phase, std::function<void()> hook) {
  Hooks(phase).push_back(std::move(hook));
  return true;
}

void LoadHooks::Run(LoadPhase phase) {
  for (auto& hook : Hooks(phase)) hook();
}

bool Statics::OnReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

// Registered resets run after the built-in ones and stay registered, so each later call runs them
// again.
void Statics::ResetAll() {
  World::Internal::Reset();
  Routines::Reset();
  SceneManager::Internal::Reset();
  Time::State::Reset();
  Player::Current().Reset();
  for (auto& r : Resets()) r();
  Log::ResetCounters();
}

Player& Player::Current() {
  static Player player;
  return player;
}

void Player::AddLoopStep(LoopPoint point, std::function<void()> step) {
  steps_[static_cast<int>(point)].push_back(std::move(step));
}

// An exception is logged per step, so the remaining steps still run.
void Player::RunPoint(LoopPoint point) {
  for (auto& step : steps_[static_cast<int>(point)]) {
    try {
      step();
    } catch (...) {
      Debug::LogCurrentException();
    }
  }
}

// Exceptions leave this function and booted_ then stays false. loadContent must set the build
// list, because scene 0 is loaded only if the list has entries.
void Player::Boot(const std::function<void()>& loadContent) {
  LoadHooks::Run(LoadPhase::AfterCodeLoad);
  if (loadContent) loadContent();
  LoadHooks::Run(LoadPhase::BeforeFirstScene);
  if (SceneManager::sceneCountInBuildSettings() > 0) SceneManager::LoadScene(0, LoadSceneMode::Single);
  LoadHooks::Run(LoadPhase::AfterFirstScene);
  booted_ = true;
}

void Player::RunFrame() { RunFrame(settings_.frameDelta); }

void Player::RunFrames(int count) {
  for (int i = 0; i < count && !quit_; ++i) RunFrame();
}

void Player::RunFrame(float unscaledDelta) {
  if (quit_) return;
  Time::State& t = Time::State::Current();
  // A negative delta becomes 0, so time never runs backwards.
  unscaledDelta = std::max(unscaledDelta, 0.f);

  t.frameCount += 1;
  t.unscaledDeltaTime = unscaledDelta;
  // The cap comes before the scale: a delta of 0.5 with a maximum of 0.1 and a scale of 2 gives
  // 0.2, while unscaledTime still gains 0.5.
  t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += unscaledDelta;
  t.realtime += unscaledDelta;
  t.time += t.deltaTime;

  World::Internal::ProcessStarts();

  // Fixed steps catch up with scaled time, at most maximumDeltaTime per frame.
  if (t.timeScale > 0.f) {
    t.fixedAccumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // A step of 0.02 and 0.05 of accumulated time run two steps and carry 0.01 over. The small
    // tolerance stops rounding from delaying a step that is due.
    while (t.fixedAccumulator + 1e-9 >= step) {
      t.fixedAccumulator -= step;
      t.fixedTime += step;
      t.fixedStepCount += 1;
      t.inFixedStep = true;
      RunPoint(LoopPoint::BeforeFixedUpdate);
      World::Internal::FixedUpdate();
      if (physicsStep_) {
        // Catching here lets the fixed-step routines run and inFixedStep be cleared even if
        // physics throws.
        try {
          physicsStep_(t.fixedDeltaTime);
        } catch (...) {
          Debug::LogCurrentException();
        }
      }
      Routines::Internal::ResumeFixedStep();
      RunPoint(LoopPoint::AfterFixedUpdate);
      t.inFixedStep = false;
    }
  }

  MainThread::Drain();  // work posted by other threads, before game code updates
  RunPoint(LoopPoint::BeforeUpdate);
  // Runs a second time so that components created during the fixed steps or hooks are started
  // before Update.
  World::Internal::ProcessStarts();
  World::Internal::Update();
  SceneManager::Internal::AdvanceAsync();
  Routines::Internal::ResumeFrame();
  RunPoint(LoopPoint::AfterUpdate);
  if (animationStep_) {
    try {
      animationStep_();
    } catch (...) {
      Debug::LogCurrentException();
    }
  }
  World::Internal::LateUpdate();
  World::Internal::OnGUI();
  Routines::Internal::ResumeEndOfFrame();
  World::Internal::ProcessDelayedDestroys();
  World::Internal::ProcessDestroys();
}

void Player::SetFocus(bool focus) { World::Internal::SendApplicationFocus(focus); }
void Player::SetPause(bool pause) { World::Internal::SendApplicationPause(pause); }

// quitting_ stops a handler that calls Quit from starting the sequence again. Preferences are
// saved after everything is destroyed, so values written during teardown are kept. quit_ is set
// last and makes later frames do nothing.
void Player::Quit() {
  if (quit_ || quitting_) return;
  quitting_ = true;
  World::Internal::SendApplicationQuit();
  quittingEvent.Raise();
  SceneManager::Internal::UnloadAllForQuit();
  World::Internal::ProcessDestroys();
  World::Internal::DestroyEverything();
  PlayerPrefs::SaveChanges();
  quitting_ = false;
  quit_ = true;
}

// Also drops the loop steps and both engine callbacks, so they must be installed again before the
// next run.
void Player::Reset() {
  for (auto& s : steps_) s.clear();
  physicsStep_ = nullptr;
  animationStep_ = nullptr;
  booted_ = false;
  quitting_ = false;
  quit_ = false;
  settings_ = PlayerSettings{};
  quittingEvent.Clear();
}

}  // namespace Engine
