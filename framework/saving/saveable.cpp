/*
 * Ties a saveable to one save system and sends its file operations there. Register has to come
 * first, because the operations reach the system through the reference it stores. Each of them
 * calls ID() anew, so a subclass that overrides ID() also decides which file is used.
 */
#include "framework/saving/saveable.hpp"

#include "engine/errors.hpp"
#include "framework/saving/save_system.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(NestedAsset, "Tarnwick.Saving.Runtime.NestedAsset", "Tarnwick.Saving.Runtime",
                .Field("_editorName", &NestedAsset::_editorName))
ENGINE_REGISTER(NestedAssetParentBase, "Tarnwick.Saving.Runtime.NestedAssetParentBase", "Tarnwick.Saving.Runtime")
ENGINE_REGISTER(SaveableBase, "Tarnwick.Saving.Runtime.SaveableBase", "Tarnwick.Saving.Runtime",
                .Field("_saveID", &SaveableBase::_saveID))

bool SaveableBase::Register(Runtime::SaveSystem& saveSystem) {
  // The reference is stored before the system is asked, so it is already in place while
  // AddSavedItem runs and stays set when that returns false.
  saveSystem_ = Engine::Ref<Runtime::SaveSystem>(&saveSystem);
  return saveSystem.AddSavedItem(*this);
}

Runtime::SaveSystem* SaveableBase::SaveSystem() const { return saveSystem_.Get(); }

std::string SaveableBase::ToString() const { return name() + " (" + GetType().fullName + ")"; }

Runtime::SaveSystem& SaveableBase::RequireSaveSystem() const {
  Runtime::SaveSystem* system = SaveSystem();
  // The file operations below pass through this check, so an unregistered saveable fails with its
  // own name in the message.
  if (!system) throw Engine::NullReferenceError(ToString() + " is not registered with a save system.");
  return *system;
}

bool SaveableBase::SaveExistsInSystem() const { return RequireSaveSystem().SaveExists(ID()); }

Engine::Value SaveableBase::LoadFileFromSystem() const { return RequireSaveSystem().LoadFile(ID()); }

std::optional<Engine::Value> SaveableBase::LoadFileIfPresentFromSystem() const {
  return RequireSaveSystem().LoadFileIfPresent(ID());
}

void SaveableBase::SaveFileToSystem(const Engine::Value& graph) const { RequireSaveSystem().SaveFile(graph, ID()); }

}  // namespace Tarnwick::Saving::Runtime
