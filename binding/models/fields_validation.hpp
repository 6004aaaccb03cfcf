#pragma once
// Checks, after a typed member reference was loaded, that its member still
// has a kind and value type that fit the reference, and clears it otherwise.

#include <memory>

#include "binding/models/data_model_member.hpp"

namespace Tarnwick::MVVM::Runtime {

class FieldsValidation {
 public:
  using Validator = bool (*)(const DataModelMember* member, const Engine::TypeInfo& targetType);

  // A present member that fails the validator is logged and cleared; an
  // empty or expired one is left alone.
  template <typename TMember>
  static void Validate(std::weak_ptr<TMember>& stored, const Engine::TypeInfo& targetType, Validator validator) {
    std::shared_ptr<TMember> member = stored.lock();
    if (!member) return;
    if (validator(member.get(), targetType)) return;
    LogMismatch(*member, targetType);
    stored.reset();
  }

  static bool IsEventValid(const DataModelMember* member, const Engine::TypeInfo& targetType);
  static bool IsPropertyValid(const DataModelMember* member, const Engine::TypeInfo& targetType);
  static bool IsCollectionPropertyValid(const DataModelMember* member, const Engine::TypeInfo& targetType);
  // The member exists and its value type can be assigned to the type.
  static bool TypeAssignable(const DataModelMember* member, const Engine::TypeInfo& type);

 private:
  static void LogMismatch(const DataModelMember& member, const Engine::TypeInfo& targetType);
};

}  // namespace Tarnwick::MVVM::Runtime
