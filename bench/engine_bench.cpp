// Steady frames and the hot calls of the engine core, with heap allocations
// counted per iteration ("allocs" should read 0).

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/player.hpp"
#include "framework/core/service_locator.hpp"

namespace {

struct Spinner : Engine::Component {
  float angle = 0.f;
  void Update() override { angle += 1.f; }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_FrameOf1000UpdatingComponents(benchmark::State& state) {
  Engine::Statics::ResetAll();
  for (int i = 0; i < 1000; ++i) Engine::SceneObject::Create("spinner")->AddComponent<Spinner>();
  auto& player = Engine::Player::Current();
  for (int i = 0; i < 10; ++i) player.RunFrame();  // past the first frames' starts
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) player.RunFrame();
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_FrameOf1000UpdatingComponents);

void BM_RaiseEvent(benchmark::State& state) {
  Engine::Event<int> e;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) e.Add([&sum](int v) { sum += v; });
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    e.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10);

struct IService {
  virtual ~IService() = default;
};
struct ServiceImpl : IService {};

void BM_ServiceLocatorGet(benchmark::State& state) {
  Tarnwick::Core::Runtime::ServiceLocatorPattern::ServiceLocator locator;
  locator.Register<IService>(std::make_shared<ServiceImpl>());
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(locator.Get<IService>());
  ReportAllocations(state, before);
}
BENCHMARK(BM_ServiceLocatorGet);

}  // namespace

BENCHMARK_MAIN();
