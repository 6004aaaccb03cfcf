#pragma once
// The aiming mark under the finger: shown on the aim panel's press, moved
// with the drag, hidden on release.

#include "binding/ui/component_reference.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Game::Scripts::Runtime::Hero {

class AimUI final : public Engine::Component {
  ENGINE_OBJECT(AimUI, Engine::Component)
 public:
  AimUI() = default;

  // Authored.
  Engine::Ref<Engine::UI::Image> _aim;
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _uiCamera;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDown(const Engine::UI::PointerEventData& data);
  void OnDrag(const Engine::UI::PointerEventData& data);
  void OnUp(const Engine::UI::PointerEventData& data);
  void Move(const Engine::UI::PointerEventData& data);

  Engine::Ref<Engine::UI::RectTransform> parentRect_;
  Engine::Ref<Engine::Camera> camera_;
};

}  // namespace Game::Scripts::Runtime::Hero
