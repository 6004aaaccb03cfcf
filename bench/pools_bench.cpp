// Pooled elements against plain creation and destruction of the same object,
// and stat evaluation, with heap allocations counted per iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "framework/core/stat.hpp"
#include "framework/pooling/component_pool.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"

namespace {

// A small pooled element with a few authored settings.
class Shard final : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(Shard, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  float speed = 3.f;
  int damage = 2;
  // Counts the gets, which gives the pool callback some visible work. Unlike speed and damage, it
  // is not among the fields registered at the end.
  int uses = 0;
  void OnGetInPool() override { ++uses; }
};

// Divides the allocations since before by the number of iterations. Read before right ahead of the
// loop, or setup is counted too: five stray allocations over 1000 iterations would show as 0.005.
void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

Shard* MakeTemplate() {
  Engine::SceneObject* object = Engine::SceneObject::Create("Shard");
  // Switched off before the component is added, so the template's Shard joins an object that is
  // already inactive.
  object->SetActive(false);
  auto* shard = object->AddComponent<Shard>();
  // A child object makes the template a hierarchy of two, so the work is not limited to a single
  // object.
  Engine::SceneObject::Create("Glint")->transform()->SetParent(object->transform());
  return shard;
}

void BM_PoolGetRelease(benchmark::State& state) {
  Engine::Statics::ResetAll();
  Tarnwick::Pooling::Runtime::ComponentPool<Shard> pool(MakeTemplate());
  pool.Release(pool.Get());  // the one element exists from here on
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    Shard* shard = pool.Get();
    benchmark::DoNotOptimize(shard);
    pool.Release(shard);
  }
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_PoolGetRelease);

// The engine's own share of a pool round trip: one activation and one
// deactivation of the element's object.
void BM_ActivateDeactivate(benchmark::State& state) {
  Engine::Statics::ResetAll();
  // The template is passed as a component, and gameObject() leads from the new Shard to the object
  // that is switched. Cloning happens before the count starts.
  Engine::SceneObject* object = Engine::Instantiate(MakeTemplate())->gameObject();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    object->SetActive(true);
    object->SetActive(false);
  }
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_ActivateDeactivate);

void BM_InstantiateDestroy(benchmark::State& state) {
  Engine::Statics::ResetAll();
  Shard* source = MakeTemplate();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    Shard* shard = Engine::Instantiate(source);
    // Activation is part of the measured cost here, since the template is inactive and a plain
    // creation would be compared with a pool that hands out elements ready for use.
    shard->gameObject()->SetActive(true);
    benchmark::DoNotOptimize(shard);
    // Destroys the whole object rather than just the Shard, within the iteration, so clones do not
    // pile up.
    Engine::DestroyImmediate(shard->gameObject());
  }
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_InstantiateDestroy);

using Tarnwick::Common::Runtime::Stat;
using Tarnwick::Common::Runtime::StatModifier;

std::vector<Tarnwick::Common::Runtime::StatModifierPtr> TenModifiers() {
  using Type = StatModifier::Type;
  std::vector<Tarnwick::Common::Runtime::StatModifierPtr> mods;
  // Added out of order, so the first evaluation sorts them.
  for (int i = 0; i < 10; ++i) {
    // Cycles PercentMult, Flat, PercentAdd, which gives four, three and three of them, with values
    // from 0.05 to 0.5.
    const Type type = i % 3 == 0 ? Type::PercentMult : (i % 3 == 1 ? Type::Flat : Type::PercentAdd);
    mods.push_back(std::make_shared<StatModifier>(0.05f * static_cast<float>(i + 1), type));
  }
  return mods;
}

// Every read recomputes: the base value changes each time.
void BM_StatEvaluateTenModifiers(benchmark::State& state) {
  Stat stat(10.f, TenModifiers());
  float base = 10.f;
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    base += 1.f;
    stat.baseValue = base;
    benchmark::DoNotOptimize(stat.Value());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_StatEvaluateTenModifiers);

// Nothing is changed between the reads. There is no read before the loop, so whatever the first
// one allocates is included and spread over the iterations.
void BM_StatCachedValue(benchmark::State& state) {
  Stat stat(10.f, TenModifiers());
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(stat.Value());
  ReportAllocations(state, before);
}
BENCHMARK(BM_StatCachedValue);

}  // namespace

ENGINE_REGISTER(Shard, "Bench.Shard", "Bench", .Field("speed", &Shard::speed).Field("damage", &Shard::damage))

BENCHMARK_MAIN();
