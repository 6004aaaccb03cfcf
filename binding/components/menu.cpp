/*
 * Opens and closes interface panels and keeps their stacking order. Open with an item list closes
 * rival main menus, raises this menu, shows it through Open_Internal and then lifts the open
 * keep-on-top overlays again. The internal methods do the switching and return false when there is
 * nothing to change, judging by the object's active state instead of a stored flag.
 */
#include "binding/components/menu.hpp"

#include "engine/input.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER_ENUM(MenuType, "Tarnwick.Components.Runtime.MenuType", "Tarnwick.Components.Runtime", {"Overlay", 0},
                     {"Main", 1})

ENGINE_REGISTER(Menu, "Tarnwick.Components.Runtime.Menu", "Tarnwick.Components.Runtime",
                .Field("_type", &Menu::_type)
                .Field("_keepOnTop", &Menu::_keepOnTop)
                .Field("_closeOnEscape", &Menu::_closeOnEscape)
                .Field("_sharedContent", &Menu::_sharedContent))

namespace {
// Initializing this constant is what registers both methods by name for authored events.
[[maybe_unused]] const bool methods = [] {
  Engine::UI::AuthoredEvent::RegisterMethod<Menu>("Open", [](Menu& m, const Engine::Value&) { m.Open(); });
  Engine::UI::AuthoredEvent::RegisterMethod<Menu>("Close", [](Menu& m, const Engine::Value&) { m.Close(); });
  return true;
}();
}  // namespace

bool Menu::_opened() const {
  const Engine::SceneObject* object = gameObject();
  return object && object->activeSelf();
}

void Menu::SetOnTop(Menu* menu) {
  if (menu && menu->transform()) menu->transform()->SetAsLastSibling();
}

bool Menu::Open(const Items& otherItems) {
  if (_opened()) return false;
  if (_type == MenuType::Main)
    for (Menu* other : GetOpenedMainMenus(otherItems)) other->Close_Internal();
  SetOnTop(this);
  Open_Internal();
  // Each call puts its overlay last, so several of them end up in item order with the final one
  // uppermost.
  for (Menu* overlay : GetOverlayMenus(otherItems))
    if (overlay->_keepOnTop) SetOnTop(overlay);
  return true;
}

bool Menu::Open_Internal() {
  if (_opened()) return false;
  GroupBase<Menu>* group = this->group();
  if (!group || !group->IsInitProcess) SharedContentSetActive(true);
  gameObject()->SetActive(true);
  // The object is already active, so OnOpen and the listeners see the menu as open.
  OnOpen();
  _onOpen.Invoke();
  return true;
}

bool Menu::Close_Internal() {
  if (!_opened()) return false;
  GroupBase<Menu>* group = this->group();
  if (!group || !group->IsInitProcess) SharedContentSetActive(false);
  gameObject()->SetActive(false);
  OnClose();
  _onClose.Invoke();
  return true;
}

void Menu::SharedContentSetActive(bool state) {
  for (const auto& request : _sharedContent) request.InvokeState(state);
}

void Menu::Update() {
  if (_type == MenuType::Overlay && _closeOnEscape && _opened() && Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
    Close();
}

}  // namespace Tarnwick::Components::Runtime
