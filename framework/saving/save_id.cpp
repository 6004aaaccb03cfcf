/*
 * Registers the save identity with the type system and makes its GUID texts, with GUIDField as the
 * one source for both the default constructor and GenerateGUID.
 */
#include "framework/saving/save_id.hpp"

#include "framework/core/guid_field.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER_ENUM(SaveID::IDType, "Tarnwick.Saving.Runtime.SaveID+IDType", "Tarnwick.Saving.Runtime", {"GUID", 0},
                     {"SaveID", 1})
ENGINE_REGISTER(SaveID, "Tarnwick.Saving.Runtime.SaveID", "Tarnwick.Saving.Runtime",
                .Field("idType", &SaveID::idType)
                .Field("_saveID", &SaveID::_saveID)
                .Field("_GUID", &SaveID::_GUID))

SaveID::SaveID() : _GUID(NewGUID()) {}

// _GUID stays empty here, so after a switch of idType to GUID, ToString gives an empty text until
// GenerateGUID runs.
SaveID::SaveID(std::string saveID) : _saveID(std::move(saveID)) {}

void SaveID::GenerateGUID() { _GUID = NewGUID(); }

std::string SaveID::NewGUID() { return Core::Runtime::GUIDField::NewGUID(); }

}  // namespace Tarnwick::Saving::Runtime
