/*
 * Picks a camera once at start and then, on each update, rotates the object to face it in one of
 * two modes. Later changes to the authored camera fields have no effect until Start runs again.
 */
#include "binding/components/world_ui.hpp"

#include "engine/math.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER_ENUM(WorldUI::Mode, "Tarnwick.Components.Runtime.WorldUI+Mode", "Tarnwick.Components.Runtime",
                     {"LookAtCamera", 0}, {"LookAtClosestPointAtCameraPlane", 1})

ENGINE_REGISTER(WorldUI, "Tarnwick.Components.Runtime.WorldUI", "Tarnwick.Components.Runtime",
                .Field("_mode", &WorldUI::_mode)
                .Field("_useMainCamera", &WorldUI::_useMainCamera)
                .Field("_cameraReference", &WorldUI::_cameraReference))

void WorldUI::Start() { _camera = _useMainCamera ? Engine::Camera::main() : _cameraReference.Reference(); }

void WorldUI::Update() {
  const Engine::Camera* camera = _camera.Get();
  if (!camera) return;
  Engine::Transform* self = transform();
  const Engine::Vector3 position = self->position();
  const Engine::Vector3 cameraPosition = camera->transform()->position();
  Engine::Vector3 direction;
  if (_mode == Mode::LookAtCamera) {
    direction = position - cameraPosition;
  } else {
    // Drops the object onto the camera's plane. With the camera at the origin looking along
    // (0,0,1) and the object at (3,0,10), the dot product is 10, closest is (3,0,0) and direction
    // is (0,0,10), so sideways offset does not turn the object.
    const Engine::Vector3 normal = Engine::Math::Normalize(camera->transform()->forward());
    const Engine::Vector3 closest = position - normal * Engine::Math::Dot(position - cameraPosition, normal);
    direction = position - closest;
  }
  // An object at the camera, or on its plane, has nothing to face.
  const Engine::Vector3 forward = Engine::Math::Normalize(direction);
  if (forward == Engine::Vector3(0.f)) return;
  self->SetRotation(Engine::Math::LookRotation(forward, Engine::Vector3(0.f, 1.f, 0.f)));
}

}  // namespace Tarnwick::Components::Runtime
