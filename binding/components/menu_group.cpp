/*
 * Runs the group's opening sequence in Start: an optional closing pass under IsInitProcess, then
 * the start menu.
 */
#include "binding/components/menu_group.hpp"

namespace Tarnwick::Components::Runtime {

ENGINE_REGISTER(MenuGroup, "Tarnwick.Components.Runtime.MenuGroup", "Tarnwick.Components.Runtime",
                .Field("_closeAllAtStart", &MenuGroup::_closeAllAtStart)
                .Field("_openAtStart", &MenuGroup::_openAtStart))

void MenuGroup::Start() {
  IsInitProcess = true;
  try {
    if (_closeAllAtStart) CloseAllItems();
  } catch (...) {
    // An exception must not leave the group marked as initialising.
    IsInitProcess = false;
    throw;
  }
  IsInitProcess = false;
  // The flag is already cleared here, so Open runs outside the initial pass.
  if (_openAtStart.Enabled)
    if (Menu* menu = _openAtStart.Value.Get()) menu->Open();
}

}  // namespace Tarnwick::Components::Runtime
