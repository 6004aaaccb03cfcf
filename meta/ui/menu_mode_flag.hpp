#pragma once
// Named, process-wide flags that are true while at least one flagged menu
// component of that name is enabled. Other code watches a flag to hold back
// actions while a menu is open:
//
//   MenuModeFlag::ForceReleaseFlag("Menu");  // make sure the name exists
//   MenuModeFlag::MenuMode().at("Menu")->ValueChanged().Add(...);
//
// Flags are never removed; main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "binding/models/local_property.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime::UI {

class MenuModeFlag : public Engine::Component {
  ENGINE_OBJECT(MenuModeFlag, Engine::Component)
 public:
  static constexpr const char* kDefaultFlag = "Menu";
  using Flags = std::map<std::string, Tarnwick::MVVM::Runtime::IReadOnlyProperty<bool>*, std::less<>>;

  MenuModeFlag() = default;

  // A new dictionary of the current flags on every call; the properties in
  // it are the live ones, so subscribers see later changes.
  static Flags MenuMode();
  // Adds the name with the value false unless it exists; an existing flag
  // keeps its value and holders.
  static void ForceReleaseFlag(std::string_view flagID);

  // Makes the flag (false) when this component counts in one.
  void Awake() override;
  // Counts this component once in its flag, however often enabled.
  void OnEnable() override;
  void OnDisable() override;

  bool registered() const { return _registered; }

  // Authored.
  bool _isFlag = true;
  std::string _flagID = kDefaultFlag;

  static void Reset();

 private:
  static void UpdateFlag(const std::string& flagID);
  bool _registered = false;
  std::string countedIn_;  // the flag this component was counted in, if any
};

}  // namespace Game::Scripts::Runtime::UI
