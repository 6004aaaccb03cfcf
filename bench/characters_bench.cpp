// One physics step of six enemy ragdolls standing on their drives: fifteen
// jointed bodies each, driven toward the animation, balanced on the hips,
// with their break limits chosen every step.
//
// Each iteration is one step in two timed parts: the gameplay logic of the
// step (every ragdoll's drives and targets, both rigs' bounds, the break
// limits), then the physics step of the same bodies (Bullet's step through
// the engine: drives, solver, joint-break checks, contacts reported to the
// bones). Allocations are counted over both parts and should read 0. A
// second benchmark runs the same step as the player's frame does. At the end
// the program prints the gameplay logic's share beside the physics step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "tests/gameplay/characters/humanoid.hpp"

namespace {

namespace Characters = Game::Scripts::Runtime::Characters;
using Characters::Testing::Humanoid;
using Characters::Testing::HumanoidOptions;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 6;

double g_logicSeconds = 0.0, g_physicsSeconds = 0.0;

struct Fight {
  std::vector<Humanoid> enemies;

  void Build() {
    Engine::Statics::ResetAll();
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
    Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
    Engine::SceneObject* ground = Engine::SceneObject::Create("Ground");
    ground->transform()->SetPosition(Engine::Vector3(0.f, -0.5f, 0.f));
    ground->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(40.f, 1.f, 40.f));
    for (int i = 0; i < kEnemies; ++i) {
      HumanoidOptions o = HumanoidOptions::At(Engine::Vector3(2.f * static_cast<float>(i % 3) - 2.f, 0.f,
                                                              2.f * static_cast<float>(i / 3)));
      o.dismembering = true;
      enemies.push_back(Characters::Testing::BuildHumanoid(o));
    }
    // Past the modules' start and the first contacts.
    for (int i = 0; i < 100; ++i) Engine::Player::Current().RunFrame();
  }

  // What the ragdoll components do in one step, in the order the step runs them.
  void Logic() {
    for (Humanoid& h : enemies) {
      h.ragdoll->FixedUpdate();
      h.ragdoll->PhysicsRig()->FixedUpdate();
      h.ragdoll->AnimationRig()->FixedUpdate();
      h.dismembering->FixedUpdate();
    }
  }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_SixRagdolls_LogicBesidePhysicsStep(benchmark::State& state) {
  {
    Fight fight;
    fight.Build();
    Clock::duration inLogic{}, inPhysics{};
    const float dt = Engine::Time::fixedDeltaTime();
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
      const auto t0 = Clock::now();
      fight.Logic();
      const auto t1 = Clock::now();
      Engine::Physics::Simulate(dt);
      const auto t2 = Clock::now();
      inLogic += t1 - t0;
      inPhysics += t2 - t1;
    }
    ReportAllocations(state, before);
    const double n = static_cast<double>(state.iterations());
    g_logicSeconds = std::chrono::duration<double>(inLogic).count();
    g_physicsSeconds = std::chrono::duration<double>(inPhysics).count();
    state.counters["logic_us"] = g_logicSeconds / n * 1e6;
    state.counters["physics_us"] = g_physicsSeconds / n * 1e6;
    state.counters["logic/physics"] = g_physicsSeconds > 0.0 ? g_logicSeconds / g_physicsSeconds : 0.0;
    benchmark::DoNotOptimize(fight.enemies.front().Node(Engine::HumanBodyBones::Head)->position());
  }
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_SixRagdolls_LogicBesidePhysicsStep)->Unit(benchmark::kMicrosecond);

// The same step as the player runs it: one fixed step per frame, with the
// frame's other passes (the animators of the six animation rigs among them).
void BM_SixRagdolls_PlayerFrame(benchmark::State& state) {
  {
    Fight fight;
    fight.Build();
    Engine::Player& player = Engine::Player::Current();
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) player.RunFrame();
    ReportAllocations(state, before);
  }
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_SixRagdolls_PlayerFrame)->Unit(benchmark::kMicrosecond);

// The physics rigs' bounds of the six ragdolls, as a reader asks them every
// step, beside the same box grown with every bone record asking each of its
// colliders (the lower arms and legs ask the hands' and feet's again). Both
// take turns on the same poses; the boxes must agree to the bit.
void BM_SixRagdolls_RigBounds(benchmark::State& state) {
  {
    Fight fight;
    fight.Build();
    Clock::duration shared{}, asked{};
    double sink = 0.0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      for (const Humanoid& h : fight.enemies) sink += h.ragdoll->PhysicsRig()->Bounds().extents.x;
      const auto t1 = Clock::now();
      for (const Humanoid& h : fight.enemies) {
        const Characters::RigController* rig = h.ragdoll->PhysicsRig();
        Engine::Bounds box = rig->Hips().GetBounds();
        for (const Engine::Ref<Characters::BoneComponent>& ref : rig->ActiveBoneComponents())
          if (const Characters::BoneComponent* c = ref.Get(); c && !c->Bone().Colliders.empty() &&
                                                              c->Bone().BoneType != 0)
            Engine::Math::Encapsulate(box, c->Bone().GetBounds());
        sink -= box.extents.x;
      }
      const auto t2 = Clock::now();
      shared += t1 - t0;
      asked += t2 - t1;
    }
    if (sink != 0.0) state.SkipWithError("the two boxes differ");
    const double n = static_cast<double>(state.iterations());
    state.counters["shared_boxes_us"] = std::chrono::duration<double, std::micro>(shared).count() / n;
    state.counters["each_record_asks_us"] = std::chrono::duration<double, std::micro>(asked).count() / n;
  }
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_SixRagdolls_RigBounds)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_physicsSeconds > 0.0)
    std::printf("ragdoll logic / physics step of the same bodies: %.3f\n", g_logicSeconds / g_physicsSeconds);
  return 0;
}
