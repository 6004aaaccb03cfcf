#pragma once
// The identity that names a save file; game code also uses save ids as keys
// into the static container.

#include <string>

#include "engine/object.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Saving::Runtime {

class SaveID {
  ENGINE_TYPE(SaveID)
 public:
  enum class IDType { GUID = 0, SaveID = 1 };

  // idType SaveID, an empty readable id and a freshly generated GUID.
  SaveID();
  // idType SaveID with the text as readable id; no GUID is generated.
  explicit SaveID(std::string saveID);
  SaveID(const SaveID&) = default;
  SaveID& operator=(const SaveID&) = default;

  // _GUID when idType is GUID, otherwise _saveID.
  const std::string& ToString() const { return idType == IDType::GUID ? _GUID : _saveID; }
  operator const std::string&() const { return ToString(); }  // NOLINT: reads as its text

  void GenerateGUID();
  // 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
  static std::string NewGUID();
  // Editor check; nothing to do at run time.
  static void Validate(const SaveID& /*id*/, const Engine::Object* /*owner*/) {}

  IDType idType = IDType::SaveID;
  std::string _saveID;
  std::string _GUID;
};

ENGINE_ENUM_TYPE(SaveID::IDType)

}  // namespace Tarnwick::Saving::Runtime
