// Data-model properties and events on their hot paths beside libsigc++ doing
// the same work in the same run, with heap allocations (malloc level) counted
// per iteration ("allocs" should read 0). The argument is the total number of
// listeners, spread in turn over the two lists each member raises (the
// value-less list and the one with values), and the same on the sigc++ side.

#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>

#include <string>

#include "bench/alloc_counter.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/members.hpp"

namespace {

namespace Runtime = Tarnwick::MVVM::Runtime;

void Report(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
  state.SetLabel(std::to_string(state.range(0)) + " listeners");
}

// What a property does, written on libsigc++: compare, store, raise both lists.
struct SigcIntProperty {
  int value = 0;
  sigc::signal<void> voidChanged;
  sigc::signal<void, const int&, const int&> changed;
  void SetValue(int now) {
    if (now == value) return;
    const int old = value;
    value = now;
    voidChanged.emit();
    changed.emit(old, now);
  }
};

// Every iteration is a real change, so both lists are raised.
void BM_Ours_SetProperty(benchmark::State& state) {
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
  Report(state, before);
}

void BM_Sigc_SetProperty(benchmark::State& state) {
  SigcIntProperty property;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) property.voidChanged.connect([&sum] { ++sum; });
    else property.changed.connect([&sum](const int&, const int& now) { sum += now; });
  }
  int value = 0;
  property.SetValue(++value);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    property.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
  Report(state, before);
}
BENCHMARK(BM_Sigc_SetProperty)->Arg(0)->Arg(1)->Arg(2)->Arg(10);
BENCHMARK(BM_Ours_SetProperty)->Arg(0)->Arg(1)->Arg(2)->Arg(10);

// The same through a member reference, as components set model values.
void BM_Ours_SetPropertyThroughReference(benchmark::State& state) {
  auto member = std::make_shared<Runtime::Members::IntProperty>();
  Runtime::Property<int> reference;
  reference.SetReference(member);
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i)
    reference.ValueChanged().Add([&sum](const int&, const int& now) { sum += now; });
  int value = 0;
  reference.SetValue(++value);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    reference.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
  Report(state, before);
}
BENCHMARK(BM_Ours_SetPropertyThroughReference)->Arg(1);

// Invoke(x) raises the list with the value, then the value-less one.
void BM_Ours_RaiseEvent(benchmark::State& state) {
  Runtime::IntEvent event;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) event.GenericInvoked().Add([&sum](const int& v) { sum += v; });
    else event.Invoked().Add([&sum] { ++sum; });
  }
  event.Invoke(1);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
  Report(state, before);
}

void BM_Sigc_RaiseEvent(benchmark::State& state) {
  sigc::signal<void, const int&> generic;
  sigc::signal<void> invoked;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0) generic.connect([&sum](const int& v) { sum += v; });
    else invoked.connect([&sum] { ++sum; });
  }
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    generic.emit(1);
    invoked.emit();
    benchmark::DoNotOptimize(sum);
  }
  Report(state, before);
}
BENCHMARK(BM_Sigc_RaiseEvent)->Arg(0)->Arg(1)->Arg(2)->Arg(10);
BENCHMARK(BM_Ours_RaiseEvent)->Arg(0)->Arg(1)->Arg(2)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
