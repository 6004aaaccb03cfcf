#pragma once
// A component a rope skin may put on the rope (made under the rope's model
// when the skin is applied, destroyed when another skin comes).

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Ropes {

class Rope;

class RopeCustomBehaviour : public Engine::Component {
  ENGINE_OBJECT(RopeCustomBehaviour, Engine::Component)
 public:
  Ropes::Rope* Rope() const;
  // Stores the rope, then runs Init().
  void Init(Ropes::Rope& rope);

 protected:
  virtual void Init() = 0;

 private:
  Engine::Ref<Ropes::Rope> rope_;
};

}  // namespace Game::Scripts::Runtime::Ropes
