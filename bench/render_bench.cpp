// A steady frame of the render stand-ins, with heap allocations counted per
// iteration ("allocs" should read 0).

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/camera.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/player.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/ui/particle_image.hpp"
#include "engine/virtual_camera.hpp"

namespace {

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// What a rope level does each frame: a rope's line takes its positions, a
// grenade's trail follows it, effects emit, the rig places the camera and a
// clip plane goes to the shaders.
struct RopeDriver : Engine::Component {
  Engine::Ref<Engine::LineRenderer> line;
  Engine::Vector3 points[13]{};
  float t = 0.f;
  int clipPoint = Engine::Shader::PropertyToID("_ClipPoint");
  void Update() override {
    t += 0.01f;
    for (int i = 0; i < 13; ++i) points[i] = Engine::Vector3(static_cast<float>(i), t, 0.f);
    line->SetPositions(points);
    transform()->SetPosition(Engine::Vector3(t, 0.f, 0.f));
    Engine::Shader::SetGlobalVector(clipPoint, Engine::Vector4(t, 0.f, 0.f, 0.f));
    Engine::Shader::EnableKeyword("CLIP_ON");
  }
};

void BM_FrameOfRenderStandIns(benchmark::State& state) {
  Engine::Statics::ResetAll();
  auto* camera = Engine::SceneObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Engine::Camera>();
  auto* rope = Engine::SceneObject::Create("Rope");
  auto* line = rope->AddComponent<Engine::LineRenderer>();
  line->SetPositionCount(13);
  rope->AddComponent<Engine::TrailRenderer>()->time = 0.2f;
  rope->AddComponent<RopeDriver>()->line = line;
  auto* fx = Engine::SceneObject::Create("Sparks")->AddComponent<Engine::ParticleSystem>();
  fx->rateOverTime = 100.f;
  fx->startLifetime = 0.5f;
  auto* coins = Engine::SceneObject::Create("Coins")->AddComponent<Engine::UI::ParticleImage>();
  coins->loop = true;
  coins->SetAttractorTarget(camera->transform());
  auto* rig = Engine::SceneObject::Create("vcam")->AddComponent<Engine::VirtualCamera>();
  rig->SetFollow(rope->transform());
  rig->SetLookAt(fx->transform());
  auto& player = Engine::Player::Current();
  for (int i = 0; i < 200; ++i) player.RunFrame();  // storage grown to its steady size
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) player.RunFrame();
  ReportAllocations(state, before);
  Engine::Statics::ResetAll();
}
BENCHMARK(BM_FrameOfRenderStandIns);

}  // namespace

BENCHMARK_MAIN();
