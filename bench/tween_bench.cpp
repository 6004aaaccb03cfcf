// Float tweens with a real ease (quadratic in-out), ours beside tweeny's on
// the same work in the same run: one walk of the Update tween engine over
// ping-ponging float tweens, and whole runs of a sequence of ten one-pass
// tweens (sequential and parallel). Heap allocations (malloc level) are
// counted per iteration after warm-up ("allocs" should read 0).
// "per_tween" is the time of one walk divided by the tweens in it;
// "per_update" the time of a sequence run divided by its updates.
// Last, timers restarted on every frame, as a character's invulnerability is
// on every hit: ours alone, as tweeny has no engine whose walks remove what a
// restart leaves behind.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <tweeny/tweeny.h>

#include "bench/alloc_counter.hpp"
#include "binding/tweening/easing.hpp"
#include "binding/tweening/timer.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "binding/tweening/value_module.hpp"
#include "engine/asset.hpp"
#include "engine/player.hpp"

namespace {

using namespace Tarnwick::Tweening::Runtime;

// The same step for both: tweeny counts whole milliseconds.
constexpr std::int32_t kStepMs = 16;
constexpr float kStep = static_cast<float>(kStepMs) / 1000.f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void ReportAllocations(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void ReportPerTween(benchmark::State& state, int count) {
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Engines with room for the largest case.
void CreateEngines(int capacity) {
  Engine::Statics::ResetAll();
  auto* settings = Engine::Asset::CreateInstance<TweeningProjectSettings>();
  settings->_updateCapacity = capacity;
  TweenEngines::InitRuntimeEngines();
}

TweenEngines::EngineBase& UpdateEngine() {
  return static_cast<TweenEngines::EngineBase&>(TweenEngines::GetEngine(UpdateType::Update));
}

// One float driven through a value module with the quadratic in-out ease.
TweenHandle FloatTween(float* value, float duration, LoopType loop, std::int32_t passes) {
  BaseTweenData data;
  data.duration = duration;
  data.ease = EaseAggregator(TweenDelegates::Ease(&Easing::Quadratic::InOut));
  data.maxLoopsCount = passes;
  data.loopType = loop;
  return Tween::Create(data).AddModule(
      ValueModule<float>::Get([value] { return *value; }, [value](float v) { *value = v; }, &Lerp, 1.f));
}

tweeny::tween<float> TweenyFloat(std::int32_t durationMs) {
  return tweeny::from(0.f).to(1.f).during(durationMs).via(tweeny::easing::quadraticInOut);
}

// Reverses at either end, as a ping-pong tween does.
void StepPingPong(tweeny::tween<float>& tween, float& value) {
  value = tween.step(kStepMs);
  const float p = tween.progress();
  if (p >= 1.f)
    tween.backward();
  else if (p <= 0.f)
    tween.forward();
}

float DurationOf(int i) { return 0.5f + 0.001f * static_cast<float>(i); }

void BM_Ours_FloatTweenWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CreateEngines(count);
  std::vector<float> values(static_cast<std::size_t>(count), 0.f);
  for (int i = 0; i < count; ++i)
    FloatTween(&values[static_cast<std::size_t>(i)], DurationOf(i), LoopType::PingPong, -1).Push(UpdateType::Update);
  auto& engine = UpdateEngine();
  for (int i = 0; i < 100; ++i) engine.UpdateTweens(kStep, kStep);  // warm-up

  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    engine.UpdateTweens(kStep, kStep);
    benchmark::DoNotOptimize(values.data());
  }
  ReportAllocations(state, Bench::AllocationCount() - before);
  ReportPerTween(state, count);
  if (engine.RunningCount() != count) state.SkipWithError("tweens left the engine");
  Engine::Statics::ResetAll();
}

void BM_Tweeny_FloatTweenWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(count), 0.f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) tweens.push_back(TweenyFloat(static_cast<std::int32_t>(DurationOf(i) * 1000.f)));
  const auto walk = [&] {
    // Most recently made first, as the engine walks.
    for (std::size_t i = tweens.size(); i-- > 0;) StepPingPong(tweens[i], values[i]);
  };
  for (int i = 0; i < 100; ++i) walk();

  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    walk();
    benchmark::DoNotOptimize(values.data());
  }
  ReportAllocations(state, Bench::AllocationCount() - before);
  ReportPerTween(state, count);
}

// Tweeny first, then ours, at each size.
BENCHMARK(BM_Tweeny_FloatTweenWalk)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Ours_FloatTweenWalk)->Arg(100)->Arg(1000)->Arg(10000);

// Whole runs of sequences of ten one-pass tweens of 1 s: 630 updates each
// sequential, 63 parallel. Each iteration builds a batch of sequences outside
// the timed part, then runs them one after another, each to its end (ours
// pushed, walked by the engine until it leaves); the batch keeps the timer's
// pauses out of the figure. Teardown is outside the timed part on both sides.
constexpr int kSequencesPerBatch = 32;
constexpr std::size_t kTweensPerSequence = 10;

void ReportPerUpdate(benchmark::State& state, std::int64_t updates, std::size_t allocations) {
  ReportAllocations(state, allocations);
  state.counters["updates"] = benchmark::Counter(static_cast<double>(updates) / kSequencesPerBatch,
                                                 benchmark::Counter::kAvgIterations);
  state.counters["per_update"] = benchmark::Counter(static_cast<double>(updates),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ours_SequenceOfTenTweens(benchmark::State& state) {
  const auto mode = static_cast<SequenceMode>(state.range(0));
  CreateEngines(16);
  auto& engine = UpdateEngine();
  std::vector<float> values(kTweensPerSequence * kSequencesPerBatch, 0.f);
  std::vector<TweenSequenceHandle> sequences;
  // Held here so that the sequences and their tweens are torn down outside
  // the timed part, as tweeny's are.
  std::vector<std::shared_ptr<TweenSequence>> kept;
  std::vector<TweenHandle> tweens;
  std::size_t allocations = 0;
  std::int64_t updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s = 0; s < kSequencesPerBatch; ++s) {
      tweens.clear();
      for (std::size_t i = 0; i < kTweensPerSequence; ++i) {
        float* value = &values[static_cast<std::size_t>(s) * kTweensPerSequence + i];
        *value = 0.f;
        tweens.push_back(FloatTween(value, 1.f, LoopType::None, 1));
      }
      sequences.push_back(TweenSequence::Create(tweens, mode));
      kept.push_back(sequences.back().GetValue());
    }
    tweens.clear();
    const std::size_t before = Bench::AllocationCount();
    state.ResumeTiming();
    for (TweenSequenceHandle& sequence : sequences) {
      sequence.Push(UpdateType::Update);
      while (engine.RunningCount() > 0) {
        engine.UpdateTweens(kStep, kStep);
        ++updates;
      }
    }
    state.PauseTiming();
    allocations += Bench::AllocationCount() - before;
    for (int s = 0; s < kSequencesPerBatch; ++s)
      if (values[static_cast<std::size_t>(s + 1) * kTweensPerSequence - 1] != 1.f)
        state.SkipWithError("a sequence did not run its last tween");
    kept.clear();
    sequences.clear();
    state.ResumeTiming();
  }
  ReportPerUpdate(state, updates, allocations);
  Engine::Statics::ResetAll();
}

// The same with tweeny: ten one-pass tweens stepped one after the other
// (sequential) or together (parallel) until the last one ends.
void BM_Tweeny_SequenceOfTenTweens(benchmark::State& state) {
  const auto mode = static_cast<SequenceMode>(state.range(0));
  std::vector<float> values(kTweensPerSequence * kSequencesPerBatch, 0.f);
  std::vector<tweeny::tween<float>> tweens;
  std::size_t allocations = 0;
  std::int64_t updates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tweens.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = 0.f;
      tweens.push_back(TweenyFloat(1000));
    }
    const std::size_t before = Bench::AllocationCount();
    state.ResumeTiming();
    for (std::size_t first = 0; first < tweens.size(); first += kTweensPerSequence) {
      const std::size_t end = first + kTweensPerSequence;
      if (mode == SequenceMode::Sequential) {
        for (std::size_t current = first; current < end;) {
          values[current] = tweens[current].step(kStepMs);
          if (tweens[current].progress() >= 1.f) ++current;
          ++updates;
        }
      } else {
        for (bool running = true; running;) {
          running = false;
          for (std::size_t i = first; i < end; ++i)
            if (tweens[i].progress() < 1.f) {
              values[i] = tweens[i].step(kStepMs);
              running = running || tweens[i].progress() < 1.f;
            }
          ++updates;
        }
      }
    }
    state.PauseTiming();
    allocations += Bench::AllocationCount() - before;
    for (std::size_t end = kTweensPerSequence; end <= values.size(); end += kTweensPerSequence)
      if (values[end - 1] != 1.f) state.SkipWithError("a last tween did not run");
    state.ResumeTiming();
  }
  ReportPerUpdate(state, updates, allocations);
}

BENCHMARK(BM_Tweeny_SequenceOfTenTweens)
    ->Arg(static_cast<int>(SequenceMode::Sequential))
    ->Arg(static_cast<int>(SequenceMode::Parallel));
BENCHMARK(BM_Ours_SequenceOfTenTweens)
    ->Arg(static_cast<int>(SequenceMode::Sequential))
    ->Arg(static_cast<int>(SequenceMode::Parallel));

// Each frame restarts every timer, then walks the engine, which removes the
// tweens the restarts stopped. "per_restart" is a frame's time divided by its
// restarts.
void BM_Ours_TimerRestartEveryFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // A stopped tween and its successor per timer until the walk.
  CreateEngines(2 * count);
  std::vector<std::unique_ptr<Timer>> timers;
  for (int i = 0; i < count; ++i) timers.push_back(Timer::Create(0.2f, nullptr));
  auto& engine = UpdateEngine();
  const auto frame = [&] {
    for (auto& timer : timers) timer->Restart();
    engine.UpdateTweens(kStep, kStep);
  };
  for (int i = 0; i < 100; ++i) frame();  // warm-up

  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) frame();
  ReportAllocations(state, Bench::AllocationCount() - before);
  state.counters["per_restart"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (engine.RunningCount() != count) state.SkipWithError("timers left the engine");
  timers.clear();
  Engine::Statics::ResetAll();
}

BENCHMARK(BM_Ours_TimerRestartEveryFrame)->Arg(1)->Arg(48);

}  // namespace

BENCHMARK_MAIN();
