#pragma once
// A target a lever drives (a wall that slides open): the lever calls
// OnLeverActivate, the target raises ActivationCompleted once it has done
// its work.

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime::Props {

class ButtonActivatable : public Engine::Component {
  ENGINE_OBJECT(ButtonActivatable, Engine::Component)
 public:
  virtual void OnLeverActivate() = 0;
  Engine::Event<>& ActivationCompleted() { return _activationCompleted; }
  void CompleteActivation() { _activationCompleted.Raise(); }

 protected:
  ButtonActivatable() = default;

 private:
  Engine::Event<> _activationCompleted;
};

}  // namespace Game::Scripts::Runtime::Props
