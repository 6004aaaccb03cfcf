#pragma once
// One section of a level: a trigger box over its play area, the enemies and
// hostages placed under it, the point the hero stands on while fighting in
// it, and the section transition on the same object that leads on. At most
// one section is active; the sections manager activates and deactivates
// them. The section tells its actors (ISectionActor) when they enter or
// leave its box and when its fight starts and ends.

#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Characters {
class Enemy;
class Hostage;
}  // namespace Game::Scripts::Runtime::Characters

namespace Engine {
class BoxCollider;
}

namespace Game::Scripts::Runtime::Level {

class SectionTransition;

class LevelSection final : public Engine::Component {
  ENGINE_OBJECT(LevelSection, Engine::Component)
 public:
  using SectionCallback = Engine::Event<LevelSection*>;

  LevelSection() = default;

  // Authored, in this order.
  bool _startSection = false;
  Engine::Ref<Engine::Transform> _playerStandPoint;
  Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::Event<>> _zoneActivationEvent;

  static LevelSection* ActiveSection();
  static void SetActiveSection(LevelSection* section);
  bool Active() const { return ActiveSection() == this; }
  bool StartSection() const { return _startSection; }
  Engine::Transform* PlayerStandPoint() const { return _playerStandPoint.Get(); }

  // The active ones under the section when it woke (or when first asked,
  // should a manager ask before the section woke).
  const std::vector<Engine::Ref<Characters::Enemy>>& Enemies();
  const std::vector<Engine::Ref<Characters::Hostage>>& Hostages();
  // The section transition on this object; none without one.
  SectionTransition* Transition();
  // The trigger's world box.
  Engine::Bounds Bounds() const;
  // The actors now inside the trigger, as components.
  const std::vector<Engine::Ref<Engine::Component>>& CurrentActors() const { return currentActors_; }

  SectionCallback SectionActivated;
  SectionCallback SectionDeactivated;
  static SectionCallback sSectionActivated;
  static SectionCallback sSectionDeactivated;

  // Nothing while any section is active.
  void Activate();
  // Nothing unless this section is active.
  void Deactivate();
  void ActivateActors();
  void DeactivateActors();
  // The stand point's world position and rotation onto `target`.
  void SetTransformToStartPoint(Engine::Transform& target) const;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;

  static void Reset();

 private:
  // The section actors on the collider's object and its active parents.
  void FindActors(Engine::Collider& other);
  void Collect();

  std::vector<Engine::Ref<Characters::Enemy>> enemies_;
  std::vector<Engine::Ref<Characters::Hostage>> hostages_;
  bool collected_ = false;
  Engine::Ref<SectionTransition> transition_;
  bool transitionLooked_ = false;
  Engine::Ref<Engine::BoxCollider> box_;
  std::vector<Engine::Ref<Engine::Component>> currentActors_;
  std::vector<ISectionActor*> lookup_;
  std::vector<Engine::Ref<Engine::Component>> calling_;
};

}  // namespace Game::Scripts::Runtime::Level
