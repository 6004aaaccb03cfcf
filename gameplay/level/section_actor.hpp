#pragma once
// What a section tells the objects inside it. A component implements this
// when it must know whether it is inside a section and whether that
// section's fight is running: the section calls the first two as the
// actor's colliders enter and leave its trigger box, and the last two when
// it activates and deactivates its actors.

namespace Game::Scripts::Runtime::Level {

class LevelSection;

class ISectionActor {
 public:
  virtual ~ISectionActor() = default;
  // A collider of the actor entered the trigger and the actor was not yet inside.
  virtual void OnSectionEnter(LevelSection& section) = 0;
  // A collider of the actor left the trigger and the actor was inside.
  virtual void OnSectionExit(LevelSection& section) = 0;
  // At level start for the first section, after the hero arrived for later ones.
  virtual void OnActorActivated() = 0;
  // The section was cleared, before the hero leaves.
  virtual void OnActorDeactivated() = 0;
};

}  // namespace Game::Scripts::Runtime::Level
