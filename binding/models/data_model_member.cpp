/*
 * Registers the member and property base types with the engine's type system and implements the
 * parts of a member that need no value type. Cloning depends on that registration: the type
 * supplies the factory and the field table, and fields absent from the table, such as the owning
 * model, stay at their defaults in the copy. The helpers for type names and the void type serve
 * the templates in the headers.
 */
#include "binding/models/data_model_member.hpp"

#include "binding/models/data_model.hpp"
#include "binding/models/collection_property.hpp"
#include "binding/models/data_model_event.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(DataModelMember, "Tarnwick.MVVM.Runtime.DataModelMember", kLibrary,
                .Property<std::string>(
                    "name", [](const DataModelMember& m) { return m.name(); },
                    [](DataModelMember& m, std::string name) { m.SetName(std::move(name)); })
                .Field("_guid", &DataModelMember::_guid))

ENGINE_REGISTER(DataModelProperty<>, "Tarnwick.MVVM.Runtime.DataModelProperty", kLibrary, .Base<DataModelMember>())

const Engine::TypeInfo& VoidType() {
  // Built once, on the first call. The object is never deleted, so the reference stays valid even
  // while other statics are being destroyed.
  static const Engine::TypeInfo& info = [] () -> const Engine::TypeInfo& {
    auto* t = new Engine::TypeInfo();  // lives for the process
    t->kind = Engine::TypeKind::Void;
    t->fullName = "System.Void";
    t->name = "Void";
    t->library = "mscorlib";
    return *t;
  }();
  return info;
}

// The argument's full name goes in double brackets: "Box`1" with the void type gives
// "Box`1[[System.Void]]". Distinct argument names therefore give distinct registered names.
std::string GenericTypeName(std::string_view genericName, const Engine::TypeInfo& argument) {
  return std::string(genericName) + "[[" + argument.fullName + "]]";
}

namespace detail {
void ThrowIndexOutOfRange() {
  throw Engine::ArgumentOutOfRangeError(
      "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
}
}  // namespace detail

std::shared_ptr<DataModelMember> DataModelMember::Clone() const {
  const Engine::TypeInfo& type = GetType();
  if (!type.createInstance)
    throw Engine::InvalidOperationError(type.fullName + " has no registered factory, so it can't be copied");
  // Field accessors take the object's own address, which the layout rule
  // makes the member's address too.
  const void* self = dynamic_cast<const void*>(this);
  // The casts to and from void* below are only valid when the base sits at offset zero, so another
  // layout is refused before any field is touched.
  if (self != static_cast<const void*>(this))
    throw Engine::InvalidOperationError(type.fullName + " does not start with its DataModelMember base");
  std::shared_ptr<void> made = type.createInstance();
  // Each accessor reads from this object and writes at the same member of the new one, with no
  // setter or change notification involved.
  for (const Engine::FieldInfo* field : type.AllFields()) field->set(made.get(), field->get(self));
  return std::static_pointer_cast<DataModelMember>(made);
}

std::string DataModelMember::ToString() const { return _name + " (" + GetType().fullName + ")"; }

DataModel* DataModelMember::Model() const { return _model.Get(); }
void DataModelMember::SetModel(DataModel* model) { _model = model; }

// Events hold no state.
Engine::Value DataModelEvent<>::State() const { throw Engine::NotSupportedError(""); }
Engine::Value DataModelEvent<>::DefaultState() const { throw Engine::NotSupportedError(""); }

ENGINE_REGISTER(DataModelEvent<>, "Tarnwick.MVVM.Runtime.DataModelEvent", kLibrary, .Base<DataModelMember>())

}  // namespace Tarnwick::MVVM::Runtime
