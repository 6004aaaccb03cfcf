// The hero: a steady frame of the bundled hero (his player, weapon
// controller and camera modules, the hand's animator, the rig placing the
// camera), idle and while a finger drags over the aim panel, beside the
// frame of the same scene without him, with heap allocations counted per
// frame. The bundled hero prefab, items and rope pool are used.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/alloc_counter.hpp"
#include "bench/bundled_content.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "engine/camera.hpp"
#include "engine/content.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player.hpp"
#include "engine/ui/pointer_events.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/hero/player_camera.hpp"

namespace {

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

struct HeroScene {
  Engine::SceneObject* hero = nullptr;

  explicit HeroScene(bool withHero) {
    Bench::StartOnBundledContent();
    auto* wall = Engine::SceneObject::Create("Wall");
    wall->transform()->SetPosition(Engine::Vector3(0.f, 1.6f, 10.f));
    wall->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(40.f, 40.f, 1.f));
    hero = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/hero/hero"));
    if (!withHero) hero->SetActive(false);
    Frames(60);  // warm: every module started, the first shot's buffers sized
  }
  ~HeroScene() { Engine::Statics::ResetAll(); }

  static void Frames(int n) {
    Engine::Player::Current().settings().frameDelta = 1.f / 60.f;
    Engine::Player::Current().RunFrames(n);
  }
};

void BM_Hero_IdleFrame(benchmark::State& state) {
  HeroScene scene(true);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) HeroScene::Frames(1);
  ReportAllocations(state, before);
}
BENCHMARK(BM_Hero_IdleFrame);

// The finger held on the panel, moving every frame: the pointer pass finds
// the panel under it, the camera and the aim mark follow the drag.
void BM_Hero_DragFrame(benchmark::State& state) {
  HeroScene scene(true);
  Engine::UI::PointerInjector::Press(Engine::Vector2(540.f, 960.f));
  HeroScene::Frames(2);
  float x = 540.f;
  // Only the frame's own: scripting the finger (the input stand-in copies
  // its touch list) is the player's hand, not the game.
  std::size_t inFrames = 0;
  for (auto _ : state) {
    x = x > 700.f ? 400.f : x + 3.f;
    Engine::UI::PointerInjector::MoveTo(Engine::Vector2(x, 960.f));
    const std::size_t before = Bench::AllocationCount();
    HeroScene::Frames(1);
    inFrames += Bench::AllocationCount() - before;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(inFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Hero_DragFrame);

// The reference: the same scene's frame with the hero switched off.
void BM_SceneWithoutHero_Frame(benchmark::State& state) {
  HeroScene scene(false);
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) HeroScene::Frames(1);
  ReportAllocations(state, before);
}
BENCHMARK(BM_SceneWithoutHero_Frame);

}  // namespace

BENCHMARK_MAIN();
