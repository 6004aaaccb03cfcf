/*
 * Keeps one shared bool per flag name, true while some enabled component is counted under it.
 * Enabling adds the component's instance id to the name's holder set, disabling removes it, and
 * UpdateFlag derives the bool from whether the set is empty.
 */
#include "meta/ui/menu_mode_flag.hpp"

#include <set>

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(MenuModeFlag, "Game.Scripts.Runtime.UI.MenuModeFlag", "Game.Scripts.Runtime",
                .Field("_isFlag", &MenuModeFlag::_isFlag)
                .Field("_flagID", &MenuModeFlag::_flagID))

namespace {
using FlagProperty = Tarnwick::MVVM::Runtime::LocalProperty<bool>;
struct Statics {
  // Properties stay where they are: the dictionaries handed out point at them.
  std::map<std::string, std::unique_ptr<FlagProperty>, std::less<>> flags;
  // Enabled flagged components by instance id.
  std::map<std::string, std::set<int>, std::less<>> holders;
};
Statics& S() {
  static Statics statics;
  return statics;
}
// Checks the two maps separately, because ForceReleaseFlag may have added the flag without a
// holder set.
void EnsureFlag(std::string_view flagID) {
  auto& flags = S().flags;
  if (flags.find(flagID) == flags.end()) flags.emplace(std::string(flagID), std::make_unique<FlagProperty>(false));
  auto& holders = S().holders;
  if (holders.find(flagID) == holders.end()) holders.emplace(std::string(flagID), std::set<int>{});
}
}  // namespace

MenuModeFlag::Flags MenuModeFlag::MenuMode() {
  Flags out;
  for (auto& [name, property] : S().flags) out.emplace(name, property.get());
  return out;
}

void MenuModeFlag::ForceReleaseFlag(std::string_view flagID) {
  auto& flags = S().flags;
  if (flags.find(flagID) == flags.end()) flags.emplace(std::string(flagID), std::make_unique<FlagProperty>(false));
}

void MenuModeFlag::Awake() {
  if (_isFlag) EnsureFlag(_flagID);
}

void MenuModeFlag::OnEnable() {
  if (_registered) return;
  _registered = true;
  if (!_isFlag) return;
  EnsureFlag(_flagID);
  if (!S().holders[_flagID].insert(GetInstanceID()).second) return;
  // Remembered so that OnDisable leaves the same flag even if _flagID has changed meanwhile.
  countedIn_ = _flagID;
  UpdateFlag(countedIn_);
}

void MenuModeFlag::OnDisable() {
  if (!_registered) return;
  _registered = false;
  if (countedIn_.empty()) return;
  const std::string flagID = std::exchange(countedIn_, {});
  // After a Reset the id is no longer in the set, so the flag is left alone.
  if (S().holders[flagID].erase(GetInstanceID()) == 0) return;
  UpdateFlag(flagID);
}

void MenuModeFlag::UpdateFlag(const std::string& flagID) {
  EnsureFlag(flagID);
  // With holders 11 and 12, removing 11 keeps the flag true; removing 12 makes it false.
  S().flags.find(flagID)->second->SetValue(!S().holders[flagID].empty());
}

// Destroys the properties, so pointers obtained from MenuMode must not be used afterwards.
void MenuModeFlag::Reset() { S() = Statics{}; }

ENGINE_STATIC_RESET(&MenuModeFlag::Reset)

}  // namespace Game::Scripts::Runtime::UI
