// Steady frames with the debug panel on screen and off, with heap allocations
// counted per iteration ("allocs" should read 0), beside the same frames
// without a panel.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "debug/analysis_provider.hpp"
#include "debug/debug_panel.hpp"
#include "debug/logger_provider.hpp"
#include "debug/system_info_provider.hpp"
#include "engine/application.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

namespace {

namespace D = Tarnwick::Core::Runtime::Debugging;
namespace UI = Engine::UIElements;

// Takes the count read just before the timed loop and reports the average per iteration: 500
// allocations over 1000 iterations read as 0.5. The count covers all threads, so work on other
// threads during the loop shows up too.
void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

// Builds the panel's element tree and style sheet in memory, so the run needs no content files.
// Elements name their parent by string, so a renamed parent must be changed in its children's
// lines too.
D::DebugPanel* MakePanel() {
  auto* tree = Engine::Asset::CreateInstance<UI::VisualTreeAsset>();
  auto add = [&](const char* type, const char* name, const char* parent) {
    UI::ElementDesc d;
    d.type = type;
    d.name = name;
    d.parent = parent;
    tree->elements.push_back(d);
  };
  add("SideMenu", "SideMenu", "");
  add("VisualElement", "SidePanelContent", "SideMenu");
  add("VisualElement", "ContentParent", "");
  add("ContentsHeader", "ContentHeader", "ContentParent");
  add("VisualElement", "ContentContainer", "ContentParent");
  auto* sheet = Engine::Asset::CreateInstance<UI::StyleSheet>();
  UI::StyleRule hidden;
  hidden.className = "hidden";
  hidden.display = "none";
  sheet->rules = {hidden};
  auto& world = Engine::World::Get();
  // The document's tree, the three providers and the panel's style sheet are all set before
  // EndBuild closes the build.
  world.BeginBuild();
  auto* object = Engine::SceneObject::Create("DebugPanel");
  object->AddComponent<UI::UIDocument>()->sourceAsset = Engine::Ref<UI::VisualTreeAsset>(tree);
  object->AddComponent<D::SystemInfoProvider>();
  object->AddComponent<D::LoggerProvider>();
  object->AddComponent<D::AnalysisProvider>();
  auto* panel = object->AddComponent<D::DebugPanel>();
  panel->_defaultStyleSheet = Engine::Ref<UI::StyleSheet>(sheet);
  world.EndBuild();
  return panel;
}

// Shared body of the three benchmarks. The library may call it several times with different
// iteration counts, so each call sets up its own world and clears it at the end.
void Run(benchmark::State& state, bool withPanel, bool shown) {
  Engine::Statics::ResetAll();
  Engine::Application::SetPlaying(true);
  if (withPanel) {
    D::DebugPanel* panel = MakePanel();
    // A toggle, not a setter: one call shows the panel only because a new one starts hidden.
    if (shown) panel->ToggleDrawing();
  }
  auto& player = Engine::Player::Current();
  // Warm-up frames keep first-frame set-up and buffers that grow early out of both the timing and
  // the allocation count, which is read only afterwards.
  for (int i = 0; i < 120; ++i) player.RunFrame();
  const std::size_t before = Bench::AllocationCount();
  for (auto _ : state) player.RunFrame();
  ReportAllocations(state, before);
  Engine::Application::SetPlaying(false);
  Engine::Statics::ResetAll();
}

// Compare neighbours: hidden against none gives the cost of the panel being there, shown against
// hidden the cost of displaying it.
void BM_FrameWithoutPanel(benchmark::State& state) { Run(state, false, false); }
void BM_FrameWithHiddenPanel(benchmark::State& state) { Run(state, true, false); }
void BM_FrameWithShownPanel(benchmark::State& state) { Run(state, true, true); }
BENCHMARK(BM_FrameWithoutPanel);
BENCHMARK(BM_FrameWithHiddenPanel);
BENCHMARK(BM_FrameWithShownPanel);

}  // namespace

BENCHMARK_MAIN();
