// Steady frames and the hot calls of the engine core, with heap allocations
// counted per iteration ("allocs" should read 0).

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/animation/animator.hpp"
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

// A receiver of the walk clip's steps, called by name.
struct Stepper final : Engine::Component {
  ENGINE_OBJECT(Stepper, Engine::Component)
 public:
  int steps = 0;
  void Step() { ++steps; }
};
ENGINE_REGISTER(Stepper, "Bench.Stepper", "Bench", .Method("Step", &Stepper::Step))

// 100 animators walking and attacking: clips posed, events called, trigger
// transitions taken and left at the exit time, every frame.
void BM_FrameOf100Animators(benchmark::State& state) {
  Engine::Statics::ResetAll();
  auto* walk = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  walk->loop = true;
  walk->length = 0.25f;
  walk->events = {{0.f, "Step"}, {0.5f, "Step"}};
  walk->bones = {{"hips", {{0.f, Engine::Vector3(0.f)}, {0.25f, Engine::Vector3(1.f)}}, {}}};
  auto* attack = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  attack->length = 0.1f;
  attack->events = {{0.5f, "Step"}};
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  controller->parameters = {{"attack", Engine::AnimatorControllerParameterType::Trigger, 0.f, 0, false}};
  Engine::AnimatorState walking("Walk");
  walking.clip = walk;
  walking.transitions = {{"Attack", {{Engine::AnimatorConditionMode::If, "attack", 0.f, 0}}, false, 1.f, true, 0}};
  Engine::AnimatorState attacking("Attack");
  attacking.clip = attack;
  attacking.transitions = {{"Walk", {}, true, 1.f, true, 0}};
  controller->SetStates({walking, attacking});
  std::vector<Engine::Animator*> animators;
  for (int i = 0; i < 100; ++i) {
    Engine::SceneObject* o = Engine::SceneObject::Create("enemy");
    Engine::SceneObject::Create("hips")->transform()->SetParent(o->transform());
    o->AddComponent<Stepper>();
    auto* a = o->AddComponent<Engine::Animator>();
    a->SetRuntimeAnimatorController(controller);
    animators.push_back(a);
  }
  auto& player = Engine::Player::Current();
  for (int i = 0; i < 10; ++i) player.RunFrame();
  const int attackHash = Engine::Animator::StringToHash("attack");
  const std::size_t before = Bench::AllocationCount();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 20 == 0)
      for (auto* a : animators) a->SetTrigger(attackHash);
    player.RunFrame();
  }
  ReportAllocations(state, before);
  int steps = 0;
  for (auto* a : animators) steps += a->GetComponent<Stepper>()->steps;
  state.counters["events"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_FrameOf100Animators);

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
