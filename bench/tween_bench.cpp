// One walk of the Update tween engine over running float tweens, and one
// update of a sequence of 10 tweens; heap allocations are counted per
// iteration after warm-up ("allocs" should read 0). "per_tween" is the time
// of one walk divided by the number of tweens in it.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "binding/tweening/value_module.hpp"
#include "engine/asset.hpp"
#include "engine/player.hpp"

namespace {

using namespace Tarnwick::Tweening::Runtime;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// Engines with room for the largest case.
void CreateEngines(int capacity) {
  Engine::Statics::ResetAll();
  auto* settings = Engine::Asset::CreateInstance<TweeningProjectSettings>();
  settings->_updateCapacity = capacity;
  TweenEngines::InitRuntimeEngines();
}

// A float tween that loops without end, driving one value through a module.
TweenHandle FloatTween(float* value, float duration) {
  return Tween::Create(duration)
      .SetLoopType(LoopType::PingPong)  // Create's pass count is unbounded
      .AddModule(ValueModule<float>::Get([value] { return *value; }, [value](float v) { *value = v; }, &Lerp, 1.f));
}

void BM_UpdateEngineWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CreateEngines(count);
  std::vector<float> values(static_cast<std::size_t>(count), 0.f);
  for (int i = 0; i < count; ++i) {
    // Unbounded passes: a loop end now and then, as in a real frame.
    TweenHandle handle = FloatTween(&values[static_cast<std::size_t>(i)], 0.5f + 0.001f * static_cast<float>(i));
    handle.Push(UpdateType::Update);
  }
  auto& engine = static_cast<TweenEngines::EngineBase&>(TweenEngines::GetEngine(UpdateType::Update));
  for (int i = 0; i < 100; ++i) engine.UpdateTweens(1.f / 60.f, 1.f / 60.f);  // warm-up

  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    engine.UpdateTweens(1.f / 60.f, 1.f / 60.f);
    benchmark::DoNotOptimize(values.data());
  }
  ReportAllocations(state, before);
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  if (engine.RunningCount() != count) state.SkipWithError("tweens left the engine");
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_UpdateEngineWalk)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SequenceOfTenTweens(benchmark::State& state) {
  const auto mode = static_cast<SequenceMode>(state.range(0));
  CreateEngines(16);
  std::vector<float> values(10, 0.f);
  std::vector<TweenHandle> tweens;
  for (std::size_t i = 0; i < values.size(); ++i) tweens.push_back(FloatTween(&values[i], 1.f));
  TweenSequenceHandle sequence = TweenSequence::Create(tweens, mode);
  sequence.AddOnUpdate([] {});
  sequence.Push(UpdateType::Update);
  auto& engine = static_cast<TweenEngines::EngineBase&>(TweenEngines::GetEngine(UpdateType::Update));
  for (int i = 0; i < 100; ++i) engine.UpdateTweens(1.f / 60.f, 1.f / 60.f);

  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    engine.UpdateTweens(1.f / 60.f, 1.f / 60.f);
    benchmark::DoNotOptimize(values.data());
  }
  ReportAllocations(state, before);
  if (!sequence.IsAlive()) state.SkipWithError("the sequence ended");
  tweens.clear();
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_SequenceOfTenTweens)
    ->Arg(static_cast<int>(SequenceMode::Sequential))
    ->Arg(static_cast<int>(SequenceMode::Parallel));

}  // namespace

BENCHMARK_MAIN();
