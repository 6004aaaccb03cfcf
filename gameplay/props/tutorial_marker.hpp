#pragma once
// The world-space tutorial marker a prop may point at (an arrow or a hand
// over the lever, the drone). Props hold it as any component and talk to it
// through this interface, which the tutorial overlay's world target
// implements; a component that is no such marker is ignored.

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Props {

class ITutorialMarker {
 public:
  virtual ~ITutorialMarker() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

inline ITutorialMarker* TutorialMarkerOf(Engine::Component* component) {
  return dynamic_cast<ITutorialMarker*>(component);
}

}  // namespace Game::Scripts::Runtime::Props
