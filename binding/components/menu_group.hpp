#pragma once
// The group of the menus on its direct children. On its first frame it
// closes every menu (without shared-content requests) and opens its start
// menu.

#include "binding/components/menu.hpp"
#include "framework/core/optional.hpp"

namespace Tarnwick::Components::Runtime {

class MenuGroup : public GroupBase<Menu> {
  ENGINE_OBJECT(MenuGroup, GroupBase<Menu>)
 public:
  MenuGroup() = default;

  void Start() override;

  // Authored.
  bool _closeAllAtStart = true;
  Core::Runtime::Optional<Engine::Ref<Menu>> _openAtStart;
};

}  // namespace Tarnwick::Components::Runtime
