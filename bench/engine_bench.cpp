// Steady frames and the hot calls of the engine core, with heap allocations
// (malloc level) counted per iteration ("allocs" should read 0); events beside
// libsigc++ in the same run; scene load and unload at growing sizes, whose
// "per_object" stays flat when both are linear.

#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/animation/animator.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "framework/core/service_locator.hpp"

namespace {

struct Spinner : Engine::Component {
  float angle = 0.f;
  void Update() override { angle += 1.f; }
};

// A component with no frame callback, as a ragdoll's bodies, colliders and
// joints are.
struct Passive : Engine::Component {
  float mass = 1.f;
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// 1000 updating components, and beside them range(0) components that override
// no frame callback: the frame should cost the same whatever their number.
void BM_FrameOf1000UpdatingComponents(benchmark::State& state) {
  Engine::Statics::ResetAll();
  for (int i = 0; i < 1000; ++i) Engine::SceneObject::Create("spinner")->AddComponent<Spinner>();
  for (int i = 0; i < state.range(0) / 3; ++i) {
    Engine::SceneObject* bone = Engine::SceneObject::Create("bone");
    for (int k = 0; k < 3; ++k) bone->AddComponent<Passive>();
  }
  auto& player = Engine::Player::Current();
  for (int i = 0; i < 10; ++i) player.RunFrame();  // past the first frames' starts
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) player.RunFrame();
  ReportAllocations(state, before);
  state.SetLabel(std::to_string(state.range(0)) + " passive components beside");
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_FrameOf1000UpdatingComponents)->Arg(0)->Arg(3000)->Arg(30000);

void BM_Ours_RaiseEvent(benchmark::State& state) {
  Engine::Event<int> e;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) e.Add([&sum](int v) { sum += v; });
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    e.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
  state.SetLabel(std::to_string(state.range(0)) + " listeners");
}

void BM_Sigc_RaiseEvent(benchmark::State& state) {
  sigc::signal<void, int> e;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) e.connect([&sum](int v) { sum += v; });
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) {
    e.emit(1);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before);
  state.SetLabel(std::to_string(state.range(0)) + " listeners");
}
BENCHMARK(BM_Sigc_RaiseEvent)->Arg(0)->Arg(1)->Arg(10);
BENCHMARK(BM_Ours_RaiseEvent)->Arg(0)->Arg(1)->Arg(10);

// Loads a scene of range(0) objects (a tenth roots, each with nine children
// parented after creation, one component each), then unloads it by loading an
// empty scene and tearing the old one down.
void BM_SceneLoadAndUnload(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::Statics::ResetAll();
  Engine::SceneManager::SetBuildList(
      {{"bench/empty", [](Engine::Scene) {}},
       {"bench/big", [count](Engine::Scene scene) {
          Engine::Transform* parent = nullptr;
          for (int i = 0; i < count; ++i) {
            Engine::SceneObject* o = Engine::SceneObject::Create("o", scene);
            o->AddComponent<Passive>();
            if (i % 10 == 0)
              parent = o->transform();
            else
              o->transform()->SetParent(parent, false);
          }
        }}});
  for (auto _ : state) {
    Engine::SceneManager::LoadScene("bench/big");
    Engine::SceneManager::LoadScene("bench/empty");
    Engine::Player::Current().RunFrame();  // the unloaded objects are torn down at its end
    if (Engine::World::Get().objectCount() != 0) state.SkipWithError("objects left");
  }
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_SceneLoadAndUnload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
