#pragma once
// A scripted finger for the headless game: each time the hero can shoot it
// taps a target of the active section through the main camera, as a player
// would (two taps make a rope). Plain enemies first, tapped twice; then a
// boss, held by ropes from its limbs to the ground behind it until their
// hits bring it down; then a caged hostage, freed by a rope from a cage bar to the
// ground. It only injects pointer events; everything else is the game's own.

#include <vector>

#include "engine/math_types.hpp"
#include "engine/object.hpp"
#include "gameplay/enemies/enemy.hpp"

namespace Game::Scripts::Runtime::Props {
class CageElement;
}  // namespace Game::Scripts::Runtime::Props

namespace Game::Headless {

class Aimer {
 public:
  Aimer() = default;
  Aimer(const Aimer&) = delete;
  Aimer& operator=(const Aimer&) = delete;

  // After each frame: a held finger lifts; otherwise, when the hero can
  // shoot, a finger presses on the next target.
  void Frame();
  bool fingerDown() const { return pressed_; }

 private:
  // Where the next tap goes, in the world; false when there is nothing to
  // tap now.
  bool NextTarget(Engine::Vector3& point);
  // A first tap beside a boss or on a cage also chooses where the second
  // one ties the rope.
  bool BossTarget(Engine::Vector3& point);
  bool CageTarget(Engine::Vector3& point);
  // The boss's next limb still on its body.
  bool LimbPoint(const Game::Scripts::Runtime::Characters::Enemy& boss, Engine::Vector3& point);

  bool pressed_ = false;
  int wait_ = 0;  // frames before the next press
  // The second tap's place, set by a first tap on a cage.
  bool anchored_ = false;
  Engine::Vector3 anchor_{0.f};
  // The boss whose limb the second tap ties, set by a first tap beside it.
  Engine::Ref<Game::Scripts::Runtime::Characters::Enemy> boss_;
  int limb_ = 0;  // the boss's limb tied next, in turn
  std::vector<Game::Scripts::Runtime::Props::CageElement*> bars_;  // reused
};

}  // namespace Game::Headless
