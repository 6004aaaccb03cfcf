#pragma once
// Turns a user-interface object placed in the 3D world (a label or a bar
// over a character) to face a camera every frame.

#include <cstdint>

#include "binding/ui/component_reference.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"

namespace Tarnwick::Components::Runtime {

class WorldUI : public Engine::Component {
  ENGINE_OBJECT(WorldUI, Engine::Component)
 public:
  enum class Mode : std::int32_t {
    LookAtCamera = 0,                     // forward from the camera's position to the object
    LookAtClosestPointAtCameraPlane = 1,  // the camera's forward: parallel to the screen
  };

  WorldUI() = default;

  // Chooses the camera once: the main camera, or what _cameraReference
  // resolves to at that moment.
  void Start() override;
  // Faces the camera; without a camera, or with the object where it has no
  // direction to face, the rotation is left alone.
  void Update() override;

  Engine::Camera* camera() const { return _camera.Get(); }

  // Authored.
  Mode _mode = Mode::LookAtClosestPointAtCameraPlane;
  bool _useMainCamera = true;
  MVVM::Runtime::ComponentReference<Engine::Camera> _cameraReference;

 private:
  Engine::Ref<Engine::Camera> _camera;
};
ENGINE_ENUM_TYPE(WorldUI::Mode)

}  // namespace Tarnwick::Components::Runtime
