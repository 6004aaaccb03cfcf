#include "debug/analysis_provider.hpp"

#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/application.hpp"
#include "engine/time.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER_ENUM(FpsWidgetType, "Tarnwick.Core.Runtime.Debugging.FpsWidgetType", "Tarnwick.Core.Runtime",
                     {"Disable", 0}, {"Minimalistic", 1}, {"Extended", 2})
ENGINE_REGISTER(AnalysisProvider, "Tarnwick.Core.Runtime.Debugging.AnalysisProvider", "Tarnwick.Core.Runtime",
                .Field("_widgetsStyle", &AnalysisProvider::_widgetsStyle)
                .Field("_fpsFrequency", &AnalysisProvider::_fpsFrequency)
                .Field("_cacheFpsCount", &AnalysisProvider::_cacheFpsCount)
                .Field("_memoryFrequency", &AnalysisProvider::_memoryFrequency)
                .Field("_monoMemoryFrequency", &AnalysisProvider::_monoMemoryFrequency))

std::int64_t ProcessMemory::ReservedBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}
std::int64_t ProcessMemory::AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}
std::int64_t ProcessMemory::HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.arena + info.hblkhd);
}
void ProcessMemory::Collect() { malloc_trim(0); }

namespace {
constexpr std::int32_t kNoMin = std::numeric_limits<std::int32_t>::max();
}

AnalysisProvider::AnalysisProvider() = default;

AnalysisProvider::~AnalysisProvider() {
  // The widget reads the properties: it goes first.
  if (_fpsWidget) _fpsWidget->RemoveFromHierarchy();
  _fpsWidget.reset();
}

void AnalysisProvider::OnEnable() {
  _loadedToken = Engine::SceneManager::sceneLoaded().Add(this, [this](Engine::Scene, Engine::LoadSceneMode) { OnSceneChanged(); });
  _unloadedToken = Engine::SceneManager::sceneUnloaded().Add(this, [this](Engine::Scene) { OnSceneChanged(); });
}

void AnalysisProvider::OnDisable() {
  Engine::SceneManager::sceneLoaded().Remove(_loadedToken);
  Engine::SceneManager::sceneUnloaded().Remove(_unloadedToken);
}

void AnalysisProvider::PopulateContent() {
  using MVVM::Runtime::LocalProperty;
  _currentFPS = std::make_unique<LocalProperty<int>>(-1);
  _minFPS = std::make_unique<LocalProperty<int>>(kNoMin);
  _maxFPS = std::make_unique<LocalProperty<int>>(0);
  _averageFPS = std::make_unique<LocalProperty<int>>(0);
  const bool running = Engine::Application::isPlaying();
  auto fpsLabel = [this](int i) {
    _fpsLabels[i] = AddLabel(std::string(_fpsTitles[i]) + ": ---");
  };
  {
    Group group(*this, GroupOptions::Vertical, "FPS");
    fpsLabel(0);
    {
      Group row(*this, GroupOptions::Horizontal | GroupOptions::Borderless);
      fpsLabel(1);
      AddFlexGrowSpace(0.1f);
      fpsLabel(2);
      AddFlexGrowSpace(0.1f);
      fpsLabel(3);
    }
    AddDropdown(
        "Widget: ", [] { return std::vector<std::string>{"Disable", "Minimalistic", "Extended"}; },
        [this](std::int32_t index) { SwitchWidget(index); }, 0);
    AddButton("Clear FPS", [this] { ClearFps(); });
  }
  if (running) {
    StartSampling();
    LinkedDebugPanel()->onEnableStateChanged.Add(this, [this](bool shown) {
      if (shown) RefreshFpsLabels();
    });
  }
  {
    Group group(*this, GroupOptions::Vertical, kManagedTitle);
    _memoryLabels[2] = AddLabel("Using: ---");
    _memoryLabels[3] = AddLabel("Total: ---");
    AddButton("GC Collect", [this] {
      ProcessMemory::Collect();
      SwitchMemory(true, false);
      SwitchMemory(true, true);
    });
  }
  _isSupportedMonoMemeory = ProcessMemory::AllocatedBytes() > 0;
  if (running) {
    LinkedDebugPanel()->onEnableStateChanged.Add(this, [this](bool shown) { SwitchMemory(true, shown); });
    SwitchMemory(true, LinkedDebugPanel()->IsEnabledPanel());
  }
  {
    Group group(*this, GroupOptions::Vertical, "Memory");
    _memoryLabels[0] = AddLabel("Using: ---");
    _memoryLabels[1] = AddLabel("Reserved: ---");
    AddButton("Clean", [this] { StartCoroutine(Clean()); });
  }
  if (running) {
    LinkedDebugPanel()->onEnableStateChanged.Add(this, [this](bool shown) { SwitchMemory(false, shown); });
    SwitchMemory(false, LinkedDebugPanel()->IsEnabledPanel());
  }
}

void AnalysisProvider::RefreshFpsLabels() {
  if (!_currentFPS) return;
  MVVM::Runtime::LocalProperty<int>* props[4] = {_currentFPS.get(), _minFPS.get(), _maxFPS.get(), _averageFPS.get()};
  for (int i = 0; i < 4; ++i) {
    if (!_fpsLabels[i]) continue;
    _fpsLabels[i]->SetText(_cachedCount == 0 ? fmt::format("{}: ---", _fpsTitles[i])
                                              : fmt::format("{}: {}", _fpsTitles[i], props[i]->Value()));
  }
}

void AnalysisProvider::StartSampling() {
  StopSampling();
  _sampling = StartCoroutine(Sampling());
}

void AnalysisProvider::StopSampling() {
  if (_sampling) Engine::Routines::Stop(_sampling);
  _sampling.Reset();
}

Engine::Routine AnalysisProvider::Sampling() {
  _firstSample = true;
  _lastFrameCount = Engine::Time::frameCount();
  _lastTime = Engine::Time::realtimeSinceStartup();
  co_await Engine::Seconds(_fpsFrequency);
  for (;;) {
    const float elapsed = Engine::Time::realtimeSinceStartup() - _lastTime;
    const auto frames = static_cast<float>(Engine::Time::frameCount() - _lastFrameCount);
    // No real time passed (a stalled clock): no sample this time.
    if (elapsed > 0.f) {
      const int current = static_cast<int>(std::nearbyint(frames / elapsed));
      _currentFPS->SetValue(current);
      if (!_firstSample) {
        _minFPS->SetValue(std::min(_minFPS->Value(), current));
        _maxFPS->SetValue(std::max(_maxFPS->Value(), current));
        const auto capacity = static_cast<std::size_t>(std::max(_cacheFpsCount, 1));
        if (_cachedFPS.size() != capacity) {
          _cachedFPS.assign(capacity, 0);
          _cachedHead = _cachedCount = 0;
          _averageFpsSum = 0;
        }
        if (_cachedCount == capacity) {
          _averageFpsSum -= _cachedFPS[_cachedHead];
          _cachedHead = (_cachedHead + 1) % capacity;
          --_cachedCount;
        }
        _cachedFPS[(_cachedHead + _cachedCount) % capacity] = current;
        ++_cachedCount;
        _averageFpsSum += current;
        _averageFPS->SetValue(_averageFpsSum / static_cast<std::int32_t>(_cachedCount));
      }
      _firstSample = false;
      if (LinkedDebugPanel() && LinkedDebugPanel()->IsEnabledPanel()) RefreshFpsLabels();
    }
    _lastFrameCount = Engine::Time::frameCount();
    _lastTime = Engine::Time::realtimeSinceStartup();
    co_await Engine::Seconds(_fpsFrequency);
  }
}

void AnalysisProvider::ClearFps() {
  StopSampling();
  _currentFPS->SetValue(-1);
  _minFPS->SetValue(kNoMin);
  _maxFPS->SetValue(0);
  _cachedHead = _cachedCount = 0;
  _averageFpsSum = 0;
  _averageFPS->SetValue(0);
  RefreshFpsLabels();
  StartSampling();
}

void AnalysisProvider::OnSceneChanged() {
  if (!_currentFPS) return;
  const std::uint64_t frame = Engine::Time::frameCount();
  if (_reloadingFpsOnThisFrame && _reloadingFrame == frame) return;
  if (_restart) Engine::Routines::Stop(_restart);
  _reloadingFpsOnThisFrame = true;
  _reloadingFrame = frame;
  StopSampling();
  _restart = StartCoroutine(RestartLater());
}

Engine::Routine AnalysisProvider::RestartLater() {
  co_await Engine::NextFrame{};
  co_await Engine::NextFrame{};
  _restart.Reset();
  _reloadingFpsOnThisFrame = false;
  StartSampling();
}

void AnalysisProvider::SwitchWidget(std::int32_t index) {
  if (_fpsWidget) _fpsWidget->RemoveFromHierarchy();
  _fpsWidget.reset();
  switch (index) {
    case 0: return;
    case 1: _fpsWidget = std::make_shared<Widgets::MinimalisticFPSWidget>(*_currentFPS); break;
    case 2:
      _fpsWidget = std::make_shared<Widgets::ExtendedFPSWidget>(*_currentFPS, *_minFPS, *_maxFPS, *_averageFPS);
      break;
    default: throw std::out_of_range(fmt::format("No frame-rate widget of index {0}", index));
  }
  _fpsWidget->AddStyleSheet(_widgetsStyle);
  if (DebugPanel* panel = LinkedDebugPanel(); panel && panel->WidgetsContent()) panel->WidgetsContent()->Add(_fpsWidget);
}

void AnalysisProvider::RefreshMemory() {
  _totalMemoryValue = ProcessMemory::ReservedBytes();
  _usingMemoryValue = ProcessMemory::AllocatedBytes();
  if (!LinkedDebugPanel() || !LinkedDebugPanel()->IsEnabledPanel()) return;
  if (_memoryLabels[1]) _memoryLabels[1]->SetText(fmt::format("Reserved: {0}MB", _totalMemoryValue / 1024 / 1024));
  if (_memoryLabels[0]) _memoryLabels[0]->SetText(fmt::format("Using: {0}MB", _usingMemoryValue / 1024 / 1024));
}

void AnalysisProvider::RefreshMonoMemory() {
  _totalMonoMemoryValue = _isSupportedMonoMemeory ? ProcessMemory::HeapBytes() : ProcessMemory::AllocatedBytes();
  _usingMonoMemoryValue = ProcessMemory::AllocatedBytes();
  if (!LinkedDebugPanel() || !LinkedDebugPanel()->IsEnabledPanel()) return;
  if (_memoryLabels[3]) _memoryLabels[3]->SetText(fmt::format("Total: {0}MB", _totalMonoMemoryValue / 1024 / 1024));
  if (_memoryLabels[2] && _usingMonoMemoryValue >= 1048576)
    _memoryLabels[2]->SetText(fmt::format("Using: {0}MB", _usingMonoMemoryValue / 1024 / 1024));
}

Engine::Routine AnalysisProvider::MemoryRefresh(bool mono) {
  co_await Engine::EndOfFrame{};
  for (;;) {
    if (mono) RefreshMonoMemory();
    else RefreshMemory();
    co_await Engine::Seconds(mono ? _monoMemoryFrequency : _memoryFrequency);
  }
}

void AnalysisProvider::SwitchMemory(bool mono, bool shown) {
  Engine::RoutineHandle& handle = mono ? _monoRoutine : _memoryRoutine;
  if (handle) Engine::Routines::Stop(handle);
  handle.Reset();
  if (shown) handle = StartCoroutine(MemoryRefresh(mono));
}

Engine::Routine AnalysisProvider::Clean() {
  ProcessMemory::Collect();
  // Nothing holds unused assets apart from the world: a frame stands in for the unload.
  co_await Engine::NextFrame{};
  ProcessMemory::Collect();
  SwitchMemory(false, false);
  SwitchMemory(false, true);
}

}  // namespace Tarnwick::Core::Runtime::Debugging
