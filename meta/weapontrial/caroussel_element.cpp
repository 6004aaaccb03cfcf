/*
 * Keeps one carousel cell's item and passes its look on to the authored parts, each of which may
 * be left unset.
 */
#include "meta/weapontrial/caroussel_element.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

ENGINE_REGISTER(CarousselElement, "Game.Scripts.Runtime.WeaponTrial.CarousselElement", "Game.Scripts.Runtime",
                .Field("_itemIcon", &CarousselElement::_itemIcon)
                .Field("_openedPanel", &CarousselElement::_openedPanel)
                .Field("_closedPanel", &CarousselElement::_closedPanel)
                .Field("_canvasGroup", &CarousselElement::_canvasGroup)
                .Field("_highlightAlpha", &CarousselElement::_highlightAlpha)
                .Field("_hiddenAlpha", &CarousselElement::_hiddenAlpha))

void CarousselElement::Awake() { rectTransform_ = GetComponent<Engine::UI::RectTransform>(); }

// The item is kept even when the cell has no icon, so Item() answers in either case.
void CarousselElement::SetItem(Items::Item* item) {
  item_ = item;
  if (auto* icon = _itemIcon.Get()) icon->SetSDFSpriteReference(item ? item->GetIcon() : Items::SDFSpriteReference{});
}

// The two faces get opposite states, so with both authored exactly one is active.
void CarousselElement::SetOpenState(bool opened) {
  if (auto* panel = _openedPanel.Get()) panel->SetActive(opened);
  if (auto* panel = _closedPanel.Get()) panel->SetActive(!opened);
}

// With the default values a highlighted cell gets alpha 1 and the others 0.5.
void CarousselElement::SetHighligthState(bool highlighted) {
  if (auto* group = _canvasGroup.Get()) group->alpha = highlighted ? _highlightAlpha : _hiddenAlpha;
}

}  // namespace Game::Scripts::Runtime::WeaponTrial
