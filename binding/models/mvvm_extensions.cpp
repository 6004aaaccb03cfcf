/*
 * Holds the non-template part of the extensions: lookups are passed to the model's member cache,
 * and failed checks become engine errors.
 */
#include "binding/models/mvvm_extensions.hpp"

#include "binding/ui/data_model_bindable.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace detail {
void ThrowMinAboveMax(const std::string& min, const std::string& max) {
  // Clamping to a minimum of 5 and a maximum of 3 gives "'5' cannot be greater than 3."
  throw Engine::ArgumentError("'" + min + "' cannot be greater than " + max + ".");
}
}  // namespace detail

bool MVVMExtensions::TryGetMember(DataModel& model, std::string_view guid, std::shared_ptr<DataModelMember>& member) {
  return model.MembersCache().TryGetMember(guid, member);
}

bool MVVMExtensions::TryGetMember(DataModel& model, std::int32_t guidHash, std::shared_ptr<DataModelMember>& member) {
  return model.MembersCache().TryGetMember(guidHash, member);
}

bool MVVMExtensions::TryGetClone(const DataModelMember& member, DataModel& clonedModel,
                                 std::shared_ptr<DataModelMember>& clonedMember) {
  // The match is by GUID hash alone; the GUID text is not compared here.
  return clonedModel.MembersCache().TryGetMember(member.GUIDHash(), clonedMember);
}

Engine::Component* MVVMExtensions::GetComponent(IDataModelBindable* bindable) {
  // Null is answered first, so a null result from the cast below can only mean a bindable that is
  // not a component.
  if (!bindable) return nullptr;
  auto* component = dynamic_cast<Engine::Component*>(bindable);
  if (!component) throw Engine::InvalidCastError(kInvalidCastMessage);
  return component;
}

}  // namespace Tarnwick::MVVM::Runtime
