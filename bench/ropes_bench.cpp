// Ropes: tying and untying a rope taken from its pool, and one physics step
// of five tied ropes, with heap allocations counted per iteration.
//
// The step is split as the frame runs it: the rope logic (each rope's
// physics-step callback: attraction, forces to every segment, render
// positions) beside Bullet's own step of the same bodies and joints
// (stepSimulation on the engine's world), measured in the same run. The
// bundled rope prefab and skin are used.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/content.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/pooling/component_pool.hpp"
#include "gameplay/ropes/rope.hpp"

namespace {

using Game::Scripts::Runtime::Ropes::ConnectionPoint;
using Game::Scripts::Runtime::Ropes::Rope;

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// The source tree's content: TW_SOURCE_DIR, else the working folder's.
void UseBundledContent() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(root ? root : ".") / "content");
}

// An inactive rope from the bundled prefab, to copy from.
Rope* RopeTemplate() {
  auto* prefab = Engine::Content::Load<Engine::Prefab>("prefabs/ropes/rope");
  Engine::ObjectDesc desc = prefab->root;
  desc.active = false;
  return Engine::Content::Build(desc, nullptr, Engine::SceneManager::GetActiveScene())->GetComponent<Rope>();
}

Engine::SceneObject* Wall(const Engine::Vector3& at) {
  auto* wall = Engine::SceneObject::Create("Wall");
  wall->transform()->SetPosition(at);
  wall->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(1.f, 20.f, 20.f));
  return wall;
}

void RunFrames(int n) {
  Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) Engine::Player::Current().RunFrame();
}

void BM_TieAndUntieFromPool(benchmark::State& state) {
  Engine::Statics::ResetAll();
  UseBundledContent();
  Tarnwick::Pooling::Runtime::ComponentPool<Rope> pool(RopeTemplate());
  Engine::SceneObject* left = Wall(Engine::Vector3(-1.f, 0.f, 0.f));
  Engine::SceneObject* right = Wall(Engine::Vector3(12.f, 0.f, 0.f));
  const ConnectionPoint a = ConnectionPoint::Static(left->transform(), Engine::Vector3(-0.5f, 0.f, 0.f), Engine::Vector3(1.f, 0.f, 0.f));
  const ConnectionPoint b = ConnectionPoint::Static(right->transform(), Engine::Vector3(11.5f, 0.f, 0.f), Engine::Vector3(-1.f, 0.f, 0.f));
  auto roundTrip = [&] {
    Rope* rope = pool.Get();
    rope->MakeConnection(a, b, true);
    rope->DestroyConnectionAndReturnToPool();
  };
  for (int i = 0; i < 4; ++i) {
    roundTrip();
    RunFrames(1);
  }
  const std::size_t before = Bench::AllocationCount();
  int sinceFrame = 0;
  for (auto _ : state) {
    roundTrip();
    // Untied anchors go at the end of a frame, as they do in play.
    if (++sinceFrame == 16) {
      state.PauseTiming();
      RunFrames(1);
      sinceFrame = 0;
      state.ResumeTiming();
    }
  }
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_TieAndUntieFromPool);

struct FiveRopes {
  std::vector<Rope*> ropes;

  FiveRopes() {
    Engine::Statics::ResetAll();
    UseBundledContent();
    Tarnwick::Pooling::Runtime::ComponentPool<Rope> pool(RopeTemplate());
    for (int i = 0; i < 5; ++i) {
      const float z = 3.f * static_cast<float>(i);
      auto* box = Engine::SceneObject::Create("Box");
      box->transform()->SetPosition(Engine::Vector3(0.f, 4.f, z));
      auto* body = box->AddComponent<Engine::Rigidbody>();
      box->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.5f));
      Engine::SceneObject* wall = Wall(Engine::Vector3(10.f, 4.f, z));
      Rope* rope = pool.Get();
      rope->transform()->SetPositionAndRotation(Engine::Vector3(0.25f, 4.f, z),
                                                Engine::Math::LookRotation(Engine::Vector3(-1.f, 0.f, 0.f)));
      rope->MakeConnection(ConnectionPoint::Dynamic(body, Engine::Vector3(0.25f, 4.f, z), Engine::Vector3(1.f, 0.f, 0.f)),
                           ConnectionPoint::Static(wall->transform(), Engine::Vector3(9.5f, 4.f, z), Engine::Vector3(-1.f, 0.f, 0.f)),
                           true);
      ropes.push_back(rope);
    }
    RunFrames(50);  // warm: every joint built, every buffer sized
  }
  ~FiveRopes() { Engine::Statics::ResetAll(); }
};

void BM_FiveRopes_RopeLogicPerStep(benchmark::State& state) {
  FiveRopes scene;
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state)
    for (Rope* rope : scene.ropes) rope->FixedUpdate();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FiveRopes_RopeLogicPerStep);

void BM_FiveRopes_BulletStepOfTheSameBodies(benchmark::State& state) {
  FiveRopes scene;
  btDiscreteDynamicsWorld* world = Engine::detail::PhysicsScene::Get().world();
  const float dt = Engine::Time::fixedDeltaTime();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) world->stepSimulation(dt, 0, dt);
  ReportAllocations(state, before);
}
BENCHMARK(BM_FiveRopes_BulletStepOfTheSameBodies);

// The whole frame: rope logic, the engine's physics step, the per-frame
// widths and lattices.
void BM_FiveRopes_Frame(benchmark::State& state) {
  FiveRopes scene;
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) RunFrames(1);
  ReportAllocations(state, before);
}
BENCHMARK(BM_FiveRopes_Frame);

}  // namespace

BENCHMARK_MAIN();
