#pragma once
// The "Analysis" tab: the frame rate (current, minimum, maximum, moving
// average) sampled on game time, the process's memory, and the floating
// frame-rate widgets. C++ has no managed heap: the managed group shows the
// allocator's figures and says so in its title.

#include <cstdint>
#include <vector>
#include <memory>

#include "binding/models/local_property.hpp"
#include "debug/content_provider.hpp"
#include "debug/widgets.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

enum class FpsWidgetType : std::int32_t { Disable = 0, Minimalistic = 1, Extended = 2 };

// The process's memory figures; the allocator's where the runtime keeps them.
struct ProcessMemory {
  static std::int64_t ReservedBytes();   // resident set of the process
  static std::int64_t AllocatedBytes();  // bytes the allocator handed out
  static std::int64_t HeapBytes();       // bytes the allocator holds from the system
  static void Collect();                 // gives free allocator memory back to the system
};

class AnalysisProvider final : public ContentProvider {
  ENGINE_OBJECT(AnalysisProvider, ContentProvider)
 public:
  static constexpr const char* kManagedTitle = "Heap (malloc; no managed runtime)";

  AnalysisProvider();
  ~AnalysisProvider() override;

  Engine::Ref<UI::StyleSheet> _widgetsStyle;
  float _fpsFrequency = 0.5f;
  std::int32_t _cacheFpsCount = 30;
  float _memoryFrequency = 1.f;
  float _monoMemoryFrequency = 1.f;

  std::int32_t GetTabPriority() const override { return 300; }
  std::string GetTabName() const override { return "Analysis"; }
  void PopulateContent() override;

  void OnEnable() override;
  void OnDisable() override;

  // The statistics and their labels (after population).
  MVVM::Runtime::LocalProperty<int>& currentFPS() { return *_currentFPS; }
  MVVM::Runtime::LocalProperty<int>& minFPS() { return *_minFPS; }
  MVVM::Runtime::LocalProperty<int>& maxFPS() { return *_maxFPS; }
  MVVM::Runtime::LocalProperty<int>& averageFPS() { return *_averageFPS; }
  std::size_t windowSize() const { return _cachedCount; }
  UI::Label* fpsLabel(int i) const { return _fpsLabels[i].get(); }
  UI::Label* memoryLabel(int i) const { return _memoryLabels[i].get(); }
  Widgets::WidgetElement* fpsWidget() const { return _fpsWidget.get(); }
  bool isSupportedMonoMemeory() const { return _isSupportedMonoMemeory; }

  void ClearFps();
  void SwitchWidget(std::int32_t index);
  // Reads the figures and shows them when the panel is shown.
  void RefreshMemory();
  void RefreshMonoMemory();

 private:
  void StartSampling();
  void StopSampling();
  void RefreshFpsLabels();
  void OnSceneChanged();
  Engine::Routine Sampling();
  Engine::Routine RestartLater();
  Engine::Routine MemoryRefresh(bool mono);
  Engine::Routine Clean();
  void SwitchMemory(bool mono, bool shown);

  std::unique_ptr<MVVM::Runtime::LocalProperty<int>> _currentFPS, _minFPS, _maxFPS, _averageFPS;
  std::uint64_t _lastFrameCount = 0;
  float _lastTime = 0.f;
  bool _firstSample = true;
  // The moving-average window as a ring: oldest at _cachedHead.
  std::vector<std::int32_t> _cachedFPS;
  std::size_t _cachedHead = 0, _cachedCount = 0;
  std::int32_t _averageFpsSum = 0;
  bool _reloadingFpsOnThisFrame = false;
  std::uint64_t _reloadingFrame = 0;
  std::shared_ptr<Widgets::WidgetElement> _fpsWidget;
  std::shared_ptr<UI::Label> _fpsLabels[4];
  const char* _fpsTitles[4] = {"FPS", "Min", "Max", "AVG"};
  // Using, Reserved (native); Using, Total (managed).
  std::shared_ptr<UI::Label> _memoryLabels[4];
  std::int64_t _totalMemoryValue = 0, _usingMemoryValue = 0, _totalMonoMemoryValue = 0, _usingMonoMemoryValue = 0;
  bool _isSupportedMonoMemeory = false;
  Engine::RoutineHandle _sampling, _restart, _memoryRoutine, _monoRoutine;
  Engine::EventToken _loadedToken, _unloadedToken;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
