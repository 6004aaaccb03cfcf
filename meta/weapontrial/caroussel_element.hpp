#pragma once
// One pooled cell of the weapon trial carousel: the item's icon, an opened
// and a closed face, and a dimmed or highlighted look.

#include "engine/component.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/packages/sdf_image.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "meta/items/item.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

class CarousselElement final : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(CarousselElement, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  void Awake() override;

  Items::Item* Item() const { return item_.Get(); }
  // None clears the icon.
  void SetItem(Items::Item* item);
  void SetOpenState(bool opened);
  void SetHighligthState(bool highlighted);
  Engine::UI::RectTransform* RectTransform() const { return rectTransform_.Get(); }

  // Authored.
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _itemIcon;
  Engine::Ref<Engine::SceneObject> _openedPanel;
  Engine::Ref<Engine::SceneObject> _closedPanel;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  float _highlightAlpha = 1.f;
  float _hiddenAlpha = 0.5f;

 private:
  Engine::Ref<Items::Item> item_;
  Engine::Ref<Engine::UI::RectTransform> rectTransform_;
};

}  // namespace Game::Scripts::Runtime::WeaponTrial
