#pragma once
// Where a tutorial's completion is kept: a flag in the static container under
// a save id, or a bool property of a data model (read-only: never written).

#include <cstdint>

#include "binding/models/member_reference.hpp"
#include "engine/type_builder.hpp"
#include "framework/saving/save_id.hpp"

namespace Game::Scripts::Runtime::Tutorials {

class TutorialSaveState {
  ENGINE_TYPE(TutorialSaveState)
 public:
  enum class SaveStateTypes : std::int32_t { StaticContainer = 0, Property = 1, ReadOnlyProperty = 2 };

  // A container flag (default false) or the property's value; false when
  // there is no container, no bound property or a type outside the list.
  bool State() const;
  void SetState(bool state);

  bool ValidStaticContainer() const { return _saveState == SaveStateTypes::StaticContainer; }
  bool ValidProperty() const {
    return _saveState == SaveStateTypes::Property || _saveState == SaveStateTypes::ReadOnlyProperty;
  }

  // Authored.
  SaveStateTypes _saveState = SaveStateTypes::StaticContainer;
  Tarnwick::Saving::Runtime::SaveID _saveID;
  Tarnwick::MVVM::Runtime::Property<bool> _property;
};
ENGINE_ENUM_TYPE(TutorialSaveState::SaveStateTypes)

// The container's bool under the key (default false); false without a
// container.
bool ReadStoredFlag(const std::string& key);
// Logged and dropped without a container.
void WriteStoredFlag(const std::string& key, bool value);

}  // namespace Game::Scripts::Runtime::Tutorials
