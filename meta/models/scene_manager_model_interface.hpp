#pragma once
// The scene manager's model ("models/progress"): the level progress the
// level manager writes, and four events that follow its level loads and
// completions while some owner has called BindEvents (LevelEventsDispatcher
// does, while it is enabled).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/scenes/world_graph_manager.hpp"
#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

class SceneManagerModelInterface final : public TypedModelInterface<SceneManagerModelInterface> {
  ENGINE_TYPE(SceneManagerModelInterface)
 public:
  static constexpr std::string_view kSourceGUID = "0c6b6a52-4f7e-4d1a-9b3e-5a2f8c7d1e40";
  // The source model's members in order (the model holds others besides).
  static constexpr std::array<ModelMember, 7> kMembers{{
      {"NextSceneGUID", GuidHash("9d2e4b61-3c7a-4f15-8e92-b0a1c2d3e4f5")},
      {"CompletedLevelsCount", GuidHash("1a3c5e7f-9b2d-4f46-8a0c-e2f4a6b8c0d2")},
      {"CurrentLevelNumber", GuidHash("6e8a0c2e-4f61-4b83-9d05-f7a9cbed0f12")},
      {"BeforeLevelLoaded", GuidHash("8c0d68d2-eb3d-4ed1-a784-8e72908a9d48")},
      {"AfterLevelLoaded", GuidHash("9ad0c962-222b-4847-b0f3-ef66c1899722")},
      {"BeforeLevelCompletion", GuidHash("7f17d112-c9a6-4526-8c13-d6c4a6a12fb2")},
      {"AfterLevelCompletion", GuidHash("96771ed0-46e7-45f5-a1a5-403403cf423e")},
  }};

  SceneManagerModelInterface() = default;
  explicit SceneManagerModelInterface(DataModel* model) { SetModel(model); }
  SceneManagerModelInterface(const SceneManagerModelInterface&) = default;
  SceneManagerModelInterface& operator=(const SceneManagerModelInterface&) = default;
  // Whatever is still bound goes with it.
  ~SceneManagerModelInterface() override;

  Property<std::string>& NextSceneGUID() const { return *_nextSceneGUID; }
  Property<std::int32_t>& CompletedLevelsCount() const { return *_completedLevelsCount; }
  Property<std::int32_t>& CurrentLevelNumber() const { return *_currentLevelNumber; }
  Event<>& BeforeLevelLoaded() const { return *_beforeLevelLoaded; }
  Event<>& AfterLevelLoaded() const { return *_afterLevelLoaded; }
  Event<>& BeforeLevelCompletion() const { return *_beforeLevelCompletion; }
  Event<>& AfterLevelCompletion() const { return *_afterLevelCompletion; }

  // Raises the four events from the level manager's: before and after a
  // level scene loads, and before and after a level completes. Each call
  // adds one subscription; UnbindEvents takes one away. A copy of the
  // interface is not bound. An event the model
  // lacks is not raised (its miss was logged when the members were cached).
  void BindEvents();
  void UnbindEvents();

  void CacheMembers() override;

 private:
  using Manager = SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = SceneManagement::Runtime::SceneHandle;
  void OnBeforeLevelLoad(Manager*, SceneHandle*) { Raise(*_beforeLevelLoaded); }
  void OnAfterLevelLoad(Manager*, SceneHandle*, Engine::Scene) { Raise(*_afterLevelLoaded); }
  void OnBeforeLevelCompletion(Manager*, SceneHandle*, Engine::Scene) { Raise(*_beforeLevelCompletion); }
  void OnAfterLevelCompletion(Manager*, SceneHandle*, Engine::Scene) { Raise(*_afterLevelCompletion); }
  static void Raise(Event<>& event) {
    if (event.HasReference()) event.Invoke();
  }

  OwnedReference<Property<std::string>> _nextSceneGUID;
  OwnedReference<Property<std::int32_t>> _completedLevelsCount;
  OwnedReference<Property<std::int32_t>> _currentLevelNumber;
  OwnedReference<Event<>> _beforeLevelLoaded;
  OwnedReference<Event<>> _afterLevelLoaded;
  OwnedReference<Event<>> _beforeLevelCompletion;
  OwnedReference<Event<>> _afterLevelCompletion;
  // Not carried over by copies: a copy starts unbound.
  struct BindingCount {
    int count = 0;
    BindingCount() = default;
    BindingCount(const BindingCount&) {}
    BindingCount& operator=(const BindingCount&) { return *this; }
  };
  BindingCount bindings_;
};

}  // namespace Tarnwick::MVVM::Runtime
