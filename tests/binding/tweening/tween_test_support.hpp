#pragma once
// Shared helpers of the tweening tests: an engine fixture, a module that
// records what its tween asks of it, and an event recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/asset.hpp"

namespace TweenTests {

using namespace Tarnwick::Tweening::Runtime;

// Writes "activate", "update <p>", "loop" into a shared log.
class RecordingModule final : public TweenModule<RecordingModule> {
 public:
  static RecordingModule* Get(std::vector<std::string>* log, bool relative = false) {
    RecordingModule* m = GetInstance();
    m->log = log;
    m->relative = relative;
    m->activations = 0;
    m->last = -1.f;
    return m;
  }
  bool RelativeValues() const override { return relative; }
  using TweenModule<RecordingModule>::Activate;
  void Activate() override {
    ++activations;
    Note("activate");
  }
  void OnUpdate(float p) override {
    last = p;
    Note(fmt::format("update {}", p));
  }
  void OnLoopCompleted() override { Note("loop"); }
  void CopyValuesTo(RecordingModule& to) const override {
    to.log = log;
    to.relative = relative;
  }

  std::vector<std::string>* log = nullptr;
  bool relative = false;
  int activations = 0;
  float last = -1.f;

 private:
  void Note(std::string s) {
    if (log) log->push_back(std::move(s));
  }
};

// Logs the tween's events into the same log as its modules.
inline void RecordEvents(Tween& tween, std::vector<std::string>& log) {
  tween.Started().Add([&log](ITween&) { log.push_back("Started"); });
  tween.Updated().Add([&log](ITween&) { log.push_back("Updated"); });
  tween.NewLoopStarted().Add([&log](ITween&) { log.push_back("NewLoop"); });
  tween.Completed().Add([&log](ITween&) { log.push_back("Completed"); });
  tween.PauseChanged().Add([&log](ITween&, bool p) { log.push_back(p ? "Paused" : "Resumed"); });
}

inline std::shared_ptr<Tween> MakeTween(float duration, float delay = 0.f, int loops = 1,
                                        LoopType loopType = LoopType::None,
                                        TweenDelegates::Ease ease = &Easing::Linear, bool ignoreTimescale = false) {
  return std::make_shared<Tween>(duration, delay, loops, loopType, std::move(ease), ignoreTimescale);
}

// The tweening settings asset and the four engines on "tween_engine".
class TweenEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { settings = Engine::Asset::CreateInstance<TweeningProjectSettings>(); }
  // Call after adjusting `settings`.
  void CreateEngines() { TweenEngines::InitRuntimeEngines(); }

  TweeningProjectSettings* settings = nullptr;
};

}  // namespace TweenTests
