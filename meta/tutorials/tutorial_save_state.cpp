/*
 * Reads and writes a tutorial's completion, either as a flag in the save system's static container
 * or through a bound bool property. State and SetState choose the place by _saveState, and the two
 * free functions serve callers that hold just a key. Missing storage does not stop the caller:
 * reads give false and writes are dropped.
 */
#include "meta/tutorials/tutorial_save_state.hpp"

#include "engine/log.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"

namespace Game::Scripts::Runtime::Tutorials {

using Tarnwick::Saving::Runtime::SaveSystem;
using Tarnwick::Saving::Runtime::StaticContainer;

ENGINE_REGISTER_ENUM(TutorialSaveState::SaveStateTypes, "Game.Scripts.Runtime.Tutorials.SaveStateTypes",
                     "Game.Scripts.Runtime", {"StaticContainer", 0}, {"Property", 1}, {"ReadOnlyProperty", 2})
ENGINE_REGISTER(TutorialSaveState, "Game.Scripts.Runtime.Tutorials.TutorialSaveState", "Game.Scripts.Runtime",
                .Field("_saveState", &TutorialSaveState::_saveState)
                .Field("_saveID", &TutorialSaveState::_saveID)
                .Field("_property", &TutorialSaveState::_property))

bool ReadStoredFlag(const std::string& key) {
  const StaticContainer* container = SaveSystem::Container();
  // A missing container and a flag never stored both read as false, and neither is logged here.
  return container && container->GetBool(key, false);
}

void WriteStoredFlag(const std::string& key, bool value) {
  StaticContainer* container = SaveSystem::Container();
  if (!container) {
    Engine::Debug::LogError("Tutorial: no static container; the flag \"" + key + "\" is not stored");
    return;
  }
  container->SetBool(key, value);
}

bool TutorialSaveState::State() const {
  switch (_saveState) {
    case SaveStateTypes::StaticContainer:
      return ReadStoredFlag(_saveID.ToString());
    case SaveStateTypes::Property:
    case SaveStateTypes::ReadOnlyProperty:
      // Checked on each read, so an unbound property logs an error every time the state is asked
      // for.
      if (!_property.HasReference()) {
        Engine::Debug::LogError("TutorialSaveState: the property is not bound; it reads as not completed");
        return false;
      }
      return _property.Value();
  }
  // Reached when the stored number matches no enumerator, for example 3.
  return false;
}

void TutorialSaveState::SetState(bool state) {
  switch (_saveState) {
    case SaveStateTypes::StaticContainer:
      WriteStoredFlag(_saveID.ToString(), state);
      return;
    case SaveStateTypes::Property:
      if (!_property.HasReference()) {
        Engine::Debug::LogError("TutorialSaveState: the property is not bound; the state is not kept");
        return;
      }
      _property.SetValue(state);
      return;
    case SaveStateTypes::ReadOnlyProperty:
      // Completing the tutorial changes nothing here; State goes on returning whatever the
      // property holds.
      return;
  }
}

}  // namespace Game::Scripts::Runtime::Tutorials
