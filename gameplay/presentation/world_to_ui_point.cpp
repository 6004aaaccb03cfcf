/*
 * Each LateUpdate takes the tracked transform's position, maps it through both cameras and writes
 * the result to this element's transform. The canvas that Awake looks up from the parent supplies
 * only the distance along the interface camera's ray.
 */
#include "gameplay/presentation/world_to_ui_point.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(WorldToUiPoint, "Game.Scripts.Runtime.UI.WorldToUiPoint", "Game.Scripts.Runtime",
                .Field("_worldPoint", &WorldToUiPoint::_worldPoint)
                .Field("_worldCameraRef", &WorldToUiPoint::_worldCameraRef)
                .Field("_uiCamera", &WorldToUiPoint::_uiCamera))

void WorldToUiPoint::Awake() {
  const Engine::SceneObject* parent = gameObject()->parentObject();
  _canvas = parent ? Engine::UI::Canvas::Of(parent) : nullptr;
}

Engine::Vector3 WorldToUiPoint::ScreenPosToWorldPosInRect(const Engine::Vector3& worldPoint) const {
  const Engine::Camera* world = _worldCameraRef.Reference();
  const Engine::Camera* ui = _uiCamera.Reference();
  if (!world || !ui) return transform()->position();
  const Engine::Vector3 screen = world->WorldToScreenPoint(worldPoint);
  const Engine::UI::Canvas* canvas = _canvas.Get();
  // Without a canvas the distance is 0, which leaves the result at the start of the ray.
  const float distance = canvas ? canvas->planeDistance : 0.f;
  return ui->ScreenPointToRay(Engine::Vector3(screen.x, screen.y, 0.f)).GetPoint(distance);
}

// Running after Update lets the element follow movement made in the same frame; without a tracked
// point it stays put.
void WorldToUiPoint::LateUpdate() {
  const Engine::Transform* point = _worldPoint.Reference();
  if (!point) return;
  transform()->SetPosition(ScreenPosToWorldPosInRect(point->position()));
}

}  // namespace Game::Scripts::Runtime::UI
