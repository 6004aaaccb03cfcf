// Data-model properties and events on their hot paths, with heap allocations
// counted per iteration ("allocs" should read 0).

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "binding/models/members.hpp"
#include "binding/models/member_reference.hpp"

namespace {

namespace Runtime = Tarnwick::MVVM::Runtime;

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// Every iteration is a real change, so both lists are raised.
void BM_SetProperty(benchmark::State& state) {
  Runtime::Members::IntProperty property;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) property.VoidValueChanged().Add([&sum] { ++sum; });
    else property.ValueChanged().Add([&sum](const int&, const int& now) { sum += now; });
  }
  int value = 0;
  property.SetValue(++value);  // warm-up
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    property.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_SetProperty)->Arg(0)->Arg(1)->Arg(10);

// The same through a member reference, as components set model values.
void BM_SetPropertyThroughReference(benchmark::State& state) {
  auto member = std::make_shared<Runtime::Members::IntProperty>();
  Runtime::Property<int> reference;
  reference.SetReference(member);
  int sum = 0;
  reference.ValueChanged().Add([&sum](const int&, const int& now) { sum += now; });
  int value = 0;
  reference.SetValue(++value);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    reference.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_SetPropertyThroughReference);

void BM_RaiseEvent(benchmark::State& state) {
  Runtime::IntEvent event;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    event.GenericInvoked().Add([&sum](const int& v) { sum += v; });
    event.Invoked().Add([&sum] { ++sum; });
  }
  event.Invoke(1);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
