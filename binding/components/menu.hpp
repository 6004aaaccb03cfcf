#pragma once
// A user-interface panel of a menu group. Main menus exclude each other;
// overlay menus stack over them and may close on the back key (Escape).
// Opening shows the menu's object on top of its siblings and sends its
// shared-content requests; game menus derive and override OnOpen / OnClose.
//
// A menu is open while its own object is active by itself.

#include <cstdint>
#include <ranges>
#include <vector>

#include "binding/components/group_base.hpp"
#include "binding/components/shared_content_request.hpp"

namespace Tarnwick::Components::Runtime {

enum class MenuType : std::int32_t { Overlay = 0, Main = 1 };
ENGINE_ENUM_TYPE(MenuType)

class Menu : public GroupItemBase<Menu> {
  ENGINE_OBJECT(Menu, GroupItemBase<Menu>)
 public:
  Menu() = default;

  using GroupItemBase<Menu>::Open;
  using GroupItemBase<Menu>::Close;

  // Opening: false when already open. A main menu first closes the other
  // open main menus (directly, not through the group); the menu goes on
  // top, opens, and open overlay menus that keep on top go above it again.
  bool Open(const Items& otherItems) override;
  bool Close(const Items& /*otherItems*/) override { return Close_Internal(); }
  // Shows the object: shared-content requests (skipped while the group
  // closes its items at start-up), activation, OnOpen, _onOpen.
  bool Open_Internal() override;
  // The mirror image.
  bool Close_Internal() override;
  virtual void OnOpen() {}
  virtual void OnClose() {}

  // The menu's transform becomes its parent's last child, drawn above its siblings.
  static void SetOnTop(Menu* menu);

  // The open menus of the collection other than this one, evaluated lazily.
  auto GetOpendMenus(const Items& menus) const {
    return menus | std::views::transform([](const Engine::Ref<Menu>& m) { return m.Get(); }) |
           std::views::filter([this](const Menu* m) { return m && m != this && m->_opened(); });
  }
  auto GetOpenedMainMenus(const Items& menus) const {
    return GetOpendMenus(menus) | std::views::filter([](const Menu* m) { return m->_type == MenuType::Main; });
  }
  auto GetOverlayMenus(const Items& menus) const {
    return GetOpendMenus(menus) | std::views::filter([](const Menu* m) { return m->_type == MenuType::Overlay; });
  }

  void SharedContentSetActive(bool state);

  bool _opened() const;
  bool _overlayValidator() const { return _type == MenuType::Overlay; }

  // The back key closes an open overlay menu with _closeOnEscape.
  void Update() override;

  // Authored.
  MenuType _type = MenuType::Overlay;
  bool _keepOnTop = false;
  bool _closeOnEscape = true;
  std::vector<SharedContents::Runtime::StatableSharedContentRequest> _sharedContent;
};

}  // namespace Tarnwick::Components::Runtime
