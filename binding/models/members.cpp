/*
 * Registers the ready-made events and properties, and the generic instantiations beneath them,
 * with the engine under the full names that content uses. The generics are registered by the
 * initialiser of a namespace-scope constant, so no code has to call for it. Each class is
 * registered with the DataModel base it derives from in the header, so the two lists have to
 * change together.
 */
#include "binding/models/members.hpp"

#include "binding/models/register_member_types.hpp"

namespace Tarnwick::MVVM::Runtime {

// The registered string is what content names, so it has to stay as it is even if the C++ class is
// renamed.
ENGINE_REGISTER(VoidEvent, "Tarnwick.MVVM.Runtime.VoidEvent", kLibrary, .Base<DataModelEvent<>>())
ENGINE_REGISTER(BoolEvent, "Tarnwick.MVVM.Runtime.BoolEvent", kLibrary, .Base<DataModelEvent<bool>>())
ENGINE_REGISTER(IntEvent, "Tarnwick.MVVM.Runtime.IntEvent", kLibrary, .Base<DataModelEvent<std::int32_t>>())
ENGINE_REGISTER(FloatEvent, "Tarnwick.MVVM.Runtime.FloatEvent", kLibrary, .Base<DataModelEvent<float>>())
ENGINE_REGISTER(StringEvent, "Tarnwick.MVVM.Runtime.StringEvent", kLibrary, .Base<DataModelEvent<std::string>>())

namespace {
// The generic instantiations content may name directly.
[[maybe_unused]] const bool genericsRegistered = [] {
  // The lambda exists to run these calls while the constant is initialised; its result is not
  // read, hence maybe_unused. For std::int32_t the property's registered name is
  // Tarnwick.MVVM.Runtime.DataModelProperty`1[[System.Int32]].
  RegisterMemberTypes<bool>();
  RegisterMemberTypes<std::int32_t>();
  RegisterMemberTypes<std::int64_t>();
  RegisterMemberTypes<float>();
  RegisterMemberTypes<double>();
  RegisterMemberTypes<std::string>();
  RegisterMemberTypes<Engine::Vector2>();
  RegisterMemberTypes<Engine::Vector3>();
  RegisterMemberTypes<Engine::Vector4>();
  // Color has no class of its own in the Members namespace, so content reaches a colour member
  // through the generic name.
  RegisterMemberTypes<Engine::Color>();
  RegisterMemberTypes<Engine::AnimationCurve>();
  RegisterMemberTypes<Engine::Ref<Engine::Sprite>>();
  RegisterMemberTypes<Engine::Ref<Engine::Camera>>();
  RegisterMemberTypes<Engine::Ref<Engine::Component>>();
  RegisterMemberTypes<Engine::Ref<Engine::Object>>();
  return true;
}();
}  // namespace

}  // namespace Tarnwick::MVVM::Runtime

namespace Tarnwick::MVVM::Runtime::Members {

// #Class turns the class name into text that joins the prefix, so renaming a class here also
// changes the name content has to use. A base with a comma between its template arguments would be
// split into two macro arguments.
#define TW_MVVM_REGISTER_MEMBER(Class, BaseClass) \
  ENGINE_REGISTER(Class, "Tarnwick.MVVM.Runtime.Members." #Class, kLibrary, .Base<BaseClass>())

TW_MVVM_REGISTER_MEMBER(BoolProperty, DataModelProperty<bool>)
TW_MVVM_REGISTER_MEMBER(IntProperty, DataModelProperty<std::int32_t>)
TW_MVVM_REGISTER_MEMBER(LongProperty, DataModelProperty<std::int64_t>)
TW_MVVM_REGISTER_MEMBER(FloatProperty, DataModelProperty<float>)
TW_MVVM_REGISTER_MEMBER(DoubleProperty, DataModelProperty<double>)
TW_MVVM_REGISTER_MEMBER(StringProperty, DataModelProperty<std::string>)
TW_MVVM_REGISTER_MEMBER(Vector2Property, DataModelProperty<Engine::Vector2>)
TW_MVVM_REGISTER_MEMBER(Vector3Property, DataModelProperty<Engine::Vector3>)
TW_MVVM_REGISTER_MEMBER(Vector4Property, DataModelProperty<Engine::Vector4>)
TW_MVVM_REGISTER_MEMBER(AnimationCurveProperty, DataModelProperty<Engine::AnimationCurve>)
TW_MVVM_REGISTER_MEMBER(SpriteProperty, DataModelProperty<Engine::Ref<Engine::Sprite>>)
TW_MVVM_REGISTER_MEMBER(CameraProperty, DataModelProperty<Engine::Ref<Engine::Camera>>)
TW_MVVM_REGISTER_MEMBER(ComponentProperty, DataModelProperty<Engine::Ref<Engine::Component>>)
TW_MVVM_REGISTER_MEMBER(ObjectProperty, DataModelProperty<Engine::Ref<Engine::Object>>)
TW_MVVM_REGISTER_MEMBER(BoolCollectionProperty, DataModelCollectionProperty<bool>)
TW_MVVM_REGISTER_MEMBER(IntCollectionProperty, DataModelCollectionProperty<std::int32_t>)
TW_MVVM_REGISTER_MEMBER(StringCollectionProperty, DataModelCollectionProperty<std::string>)
TW_MVVM_REGISTER_MEMBER(SpriteCollectionProperty, DataModelCollectionProperty<Engine::Ref<Engine::Sprite>>)
TW_MVVM_REGISTER_MEMBER(ObjectCollectionProperty, DataModelCollectionProperty<Engine::Ref<Engine::Object>>)

#undef TW_MVVM_REGISTER_MEMBER

}  // namespace Tarnwick::MVVM::Runtime::Members
