/*
 * Decides whether a loaded member fits a typed reference, in two steps: a cast tests the kind of
 * member, then its generic type is compared with the wanted one. A null member fails every check.
 */
#include "binding/models/fields_validation.hpp"

#include <fmt/format.h>

#include "binding/models/data_model_event.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

// The direction matters: the reference's type must accept the member's type, so a reference to a
// base type can take a member of a derived type, not the reverse.
bool FieldsValidation::TypeAssignable(const DataModelMember* member, const Engine::TypeInfo& type) {
  return member && type.IsAssignableFrom(member->GetGenericType());
}

bool FieldsValidation::IsEventValid(const DataModelMember* member, const Engine::TypeInfo& targetType) {
  return dynamic_cast<const DataModelEvent<>*>(member) && TypeAssignable(member, targetType);
}

bool FieldsValidation::IsPropertyValid(const DataModelMember* member, const Engine::TypeInfo& targetType) {
  return dynamic_cast<const DataModelProperty<>*>(member) && TypeAssignable(member, targetType);
}

// The generic type of a collection is its element type, so a reference to a collection of int is
// tested against int, not against the list type.
bool FieldsValidation::IsCollectionPropertyValid(const DataModelMember* member, const Engine::TypeInfo& targetType) {
  return dynamic_cast<const IDataModelCollectionProperty<>*>(member) &&
         TypeAssignable(dynamic_cast<const DataModelProperty<>*>(member), targetType);
}

void FieldsValidation::LogMismatch(const DataModelMember& member, const Engine::TypeInfo& targetType) {
  Engine::Debug::LogError(
      fmt::format("DataModelFieldValidator: invalid type reference, actual type was {0}, and target type is {1}",
                  member.GetType().fullName, targetType.fullName));
}

}  // namespace Tarnwick::MVVM::Runtime
