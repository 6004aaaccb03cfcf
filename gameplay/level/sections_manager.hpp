#pragma once
// Runs one level: orders the sections along their transitions, places the
// hero on the first one and activates it; counts the actors of the current
// section still to be killed (enemies) or saved (hostages, while they
// count); carries the hero on when a section is cleared, and after the last
// one runs the optional finish, may offer the win interstitial and completes
// the level. It also turns the hero's death and a refused revive into the
// level's events, counts kills, publishes the level's progress and keeps the
// box around the current section's live enemies for the hero camera.

#include <optional>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "meta/models/game_events_interface.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Characters {
class DamagableCharacter;
struct DamageResult;
class Hostage;
}  // namespace Game::Scripts::Runtime::Characters
namespace Game::Scripts::Runtime::Hero {
class Player;
}

namespace Game::Scripts::Runtime::Level {

class FinishBehaviour;
class LevelSection;

class SectionsManager final : public Engine::Component {
  ENGINE_OBJECT(SectionsManager, Engine::Component)
 public:
  // The actors of one kind: all of them, and the current section's still to complete.
  class ActorProgress {
   public:
    using Actors = std::vector<Engine::Ref<Engine::Component>>;
    explicit ActorProgress(Actors all);

    // Those of all actors whose object is active in the hierarchy.
    void RecalculateLevelProgress();
    // The given actors that are active become the selection.
    ActorProgress& SelectSection(const Actors& actors);
    // True, and counted, when the actor was in the selection.
    bool OnCompleted(const Engine::Component* actor);
    static bool ValidateActors(const Engine::Component* actor);

    int AllProgressCount = 0;
    int CurrentProgressCount = 0;
    int SelectedProgressCount = 0;
    const Actors& CurrentSelectionProgressActors() const { return selection_; }
    const Actors& AllActors() const { return all_; }

   private:
    Actors all_;
    Actors selection_;
  };

  SectionsManager() = default;

  // Authored, in this order.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _isHostageInProgress;
  float _finishDelay = 2.f;             // seconds from a clear to the move or the level's end
  float _alternativeFinishDelay = 1.f;  // the same after a finish sequence
  Tarnwick::MVVM::Runtime::Property<float> _levelUIProgress;
  Tarnwick::MVVM::Runtime::Property<int> _levelKills;
  Tarnwick::MVVM::Runtime::GameEventsInterface _gameEvents;
  Platform::Haptics::HapticPreset _winHaptic = Platform::Haptics::HapticPreset::LightImpact;
  Platform::Haptics::HapticPreset _failHaptic = Platform::Haptics::HapticPreset::LightImpact;
  Tarnwick::Core::Runtime::Optional<Engine::Ref<FinishBehaviour>> _finishBehaviour;
  // 0: the win interstitial is offered after the last section.
  Tarnwick::MVVM::Runtime::Property<int> _winInterType;

  // The next clear skips its waits and its interstitial and moves the hero at once.
  static bool NextTransitionImmediate;
  // The box around the current section's live enemies.
  static const Engine::Bounds& CurrentSectionEnemiesBounds();

  LevelSection* FirstSection() const { return firstSection_.Get(); }
  // Every section, in section order.
  const std::vector<Engine::Ref<LevelSection>>& Sections() const { return _sections; }
  const ActorProgress* EnemyProgress() const { return enemy_ ? &*enemy_ : nullptr; }
  const ActorProgress* HostageProgress() const { return hostage_ ? &*hostage_ : nullptr; }
  bool IsLevelStarted() const { return _isLevelStarted; }
  bool IsLevelCompleted() const { return _isLevelCompleted; }

  // The first section, then along the transitions, then the rest in their
  // given order. A chain that comes back to a section it passed stops there
  // (logged).
  static std::vector<Engine::Ref<LevelSection>> SectionOrder(LevelSection* first,
                                                             const std::vector<LevelSection*>& collected);

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Reset();

 private:
  Characters::RigBoundsReader _rigBoundsReader;  // the enemies' box reads their rigs' bounds each step
  void ApplyHostageSetting();
  void OnLevelStarted();
  void SelectSection(LevelSection& section);
  void OnSectionActivated(LevelSection* section);
  void OnCharacterDied(Characters::DamagableCharacter* character, const Characters::DamageResult& result);
  void OnHostageSaved(Characters::Hostage* hostage);
  void OnPlayerDied();
  void OnReviveRejected();
  void TestSection();
  void UpdateLevelProgress();
  void SectionCleared();
  Engine::Routine ClearRoutine(Engine::Ref<LevelSection> cleared);
  void PlaceFinish();
  Engine::Routine StartLevelAfterFirstStep();
  FinishBehaviour* Finish() const;
  bool HostageInProgress() const;

  bool _isLevelStarted = false;
  bool _isLevelCompleted = false;
  bool started_ = false;
  std::vector<Engine::Ref<LevelSection>> _sections;
  Engine::Ref<Hero::Player> _player;
  std::optional<ActorProgress> enemy_;
  std::optional<ActorProgress> hostage_;
  bool _onlyHostagesLeftRaised = false;
  Engine::Ref<LevelSection> firstSection_;
  Engine::EventToken hostageToken_;
  Engine::Ref<FinishBehaviour> finishSubscribed_;
};

}  // namespace Game::Scripts::Runtime::Level
