/*
 * Shows an aiming mark that follows the pointer, driven wholly by the static events of
 * AimInputPanel. Enabling resolves the camera and the mark's parent rectangle, hides the mark and
 * subscribes; disabling unsubscribes. Press and drag both go through Move, which turns the screen
 * position into the parent's local space.
 */
#include "gameplay/hero/aim_ui.hpp"

#include "engine/ui/rect_transform_utility.hpp"
#include "gameplay/hero/aim_input_panel.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(AimUI, "Game.Scripts.Runtime.Hero.AimUI", "Game.Scripts.Runtime",
                .Field("_aim", &AimUI::_aim)
                .Field("_uiCamera", &AimUI::_uiCamera))

void AimUI::OnEnable() {
  camera_ = _uiCamera.Reference();
  // Cleared first, so that a mark lost or moved to another parent since the last enable leaves no
  // stale rectangle behind.
  parentRect_.Reset();
  if (Engine::UI::Image* aim = _aim.Get()) {
    if (Engine::SceneObject* parent = aim->gameObject()->parentObject())
      parentRect_ = parent->GetComponent<Engine::UI::RectTransform>();
    // Hidden on each enable, since a component disabled in mid-press gets no release event to hide
    // it.
    aim->SetEnabled(false);
  }
  AimInputPanel::PointerDown.Add(this, &AimUI::OnDown);
  AimInputPanel::PointerUp.Add(this, &AimUI::OnUp);
  AimInputPanel::PointerDrag.Add(this, &AimUI::OnDrag);
}

void AimUI::OnDisable() {
  // The events are static and outlive this component, so each Add in OnEnable needs its Remove
  // here.
  AimInputPanel::PointerDown.Remove(this, &AimUI::OnDown);
  AimInputPanel::PointerUp.Remove(this, &AimUI::OnUp);
  AimInputPanel::PointerDrag.Remove(this, &AimUI::OnDrag);
}

void AimUI::OnDown(const Engine::UI::PointerEventData& data) {
  if (Engine::UI::Image* aim = _aim.Get()) aim->SetEnabled(true);
  Move(data);
}

void AimUI::OnDrag(const Engine::UI::PointerEventData& data) { Move(data); }

void AimUI::OnUp(const Engine::UI::PointerEventData&) {
  if (Engine::UI::Image* aim = _aim.Get()) aim->SetEnabled(false);
}

void AimUI::Move(const Engine::UI::PointerEventData& data) {
  Engine::UI::Image* aim = _aim.Get();
  const Engine::UI::RectTransform* parent = parentRect_.Get();
  if (!aim || !parent) return;
  Engine::Vector2 local;
  // A failed conversion leaves the mark where it was. A local point of (30, -12) puts it at (30,
  // -12, 0) under its parent.
  if (Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, data.position, camera_.Get(), local))
    aim->transform()->SetLocalPosition(Engine::Vector3(local, 0.f));
}

}  // namespace Game::Scripts::Runtime::Hero
