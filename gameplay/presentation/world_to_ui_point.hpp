#pragma once
// Pins a user-interface element over a point of the 3D world: the world
// camera projects the point to the screen, the interface camera casts a ray
// through that screen point, and the element goes where the ray meets the
// canvas plane.

#include "binding/ui/component_reference.hpp"
#include "engine/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace Game::Scripts::Runtime::UI {

class WorldToUiPoint final : public Engine::Component {
  ENGINE_OBJECT(WorldToUiPoint, Engine::Component)
 public:
  WorldToUiPoint() = default;

  // Authored.
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Transform> _worldPoint;
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _worldCameraRef;
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _uiCamera;

  // The point on the canvas plane that covers `worldPoint`; the element's
  // own position without both cameras.
  Engine::Vector3 ScreenPosToWorldPosInRect(const Engine::Vector3& worldPoint) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  Engine::Ref<Engine::UI::Canvas> _canvas;
};

}  // namespace Game::Scripts::Runtime::UI
