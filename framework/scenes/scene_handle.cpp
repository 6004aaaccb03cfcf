/*
 * Registers the scene-handle types with the engine, naming for SceneHandle and SceneHandleMember
 * the fields they carry, and defines the handle members that are not inline. A new handle starts
 * with the default identity field, and the helpers below read the environment link, build an entry
 * passage and give a handle's log text.
 */
#include "framework/scenes/scene_handle.hpp"

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(SceneHandle, "Tarnwick.SceneManagement.Runtime.SceneHandle", "Tarnwick.SceneManagement.Runtime",
                .Field("_guid", &SceneHandle::_guid)
                .Field("_buildPath", &SceneHandle::_buildPath)
                .Field("_buildHasRefernece", &SceneHandle::_buildHasRefernece)
                .Field("_passages", &SceneHandle::_passages)
                .Field("_properties", &SceneHandle::_properties)
                .Field("_environment", &SceneHandle::_environment))
ENGINE_REGISTER(SceneHandleMember, "Tarnwick.SceneManagement.Runtime.SceneHandleMember",
                "Tarnwick.SceneManagement.Runtime", .Field("_handle", &SceneHandleMember::_handle))
ENGINE_REGISTER(SceneHandlePassage, "Tarnwick.SceneManagement.Runtime.SceneHandlePassage",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(SceneHandleProperty, "Tarnwick.SceneManagement.Runtime.SceneHandleProperty",
                "Tarnwick.SceneManagement.Runtime")

SceneHandle::SceneHandle() : _guid(Core::Runtime::GUIDField::Default()) {}

// The out parameter is written in both cases, so a false result leaves it null and not at its
// earlier value.
bool SceneHandle::TryGetEnvironment(SceneHandle*& environment) const {
  environment = _environment.Get();
  return environment != nullptr;
}

// Sets only the link from passage to handle; the handle's own passage list is not changed here.
SceneHandlePassage* SceneHandlePassage::CreateDefault(SceneHandle* handle) {
  auto* passage = Engine::Asset::CreateInstance<SceneHandlePassage>();
  passage->SetName("Entry");
  passage->_handle = handle;
  return passage;
}

std::string ToString(const SceneHandle* handle) { return handle ? handle->name() : std::string(); }

}  // namespace Tarnwick::SceneManagement::Runtime
