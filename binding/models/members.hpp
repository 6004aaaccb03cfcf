/*
 * Gives common value types a concrete, final event or property class, with the behaviour inherited
 * from the event, property and collection templates. What a class adds is its own identity:
 * GetType returns the ready-made class's type, which members.cpp registers under a full name,
 * while the value type comes from the template argument. A class added here also needs its
 * registration there before content can name it.
 */
#pragma once
// The ready-made members: plain subclasses that only fix the value type.
//
// Content names a member by its registered full name: the named classes here
// ("Tarnwick.MVVM.Runtime.Members.IntProperty", "Tarnwick.MVVM.Runtime.VoidEvent")
// or a registered generic instantiation ("Tarnwick.MVVM.Runtime.DataModelProperty`1[[System.Int32]]",
// see GenericTypeName). RegisterMemberTypes<T>() (register_member_types.hpp)
// registers the generic instantiations of a further value type, an
// enumeration for example:
//   static const bool registered = Tarnwick::MVVM::Runtime::RegisterMemberTypes<LevelState>();

#include <cstdint>
#include <string>

#include "binding/models/collection_property.hpp"
#include "binding/models/data_model_event.hpp"
#include "engine/animation_curve.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/rendering/sprite.hpp"

// Inside a ready-made member class (public section follows).
#define TW_MVVM_MEMBER(Class)                                                   \
  ENGINE_TYPE(Class)                                                            \
 public:                                                                        \
  const ::Engine::TypeInfo& GetType() const override { return StaticType(); }   \
                                                                                \
 private:

namespace Tarnwick::MVVM::Runtime {

class VoidEvent final : public DataModelEvent<> {
  // The macro ends in a private section, so the override below needs its own public label.
  TW_MVVM_MEMBER(VoidEvent)
 public:
  // There is no payload type to report, so this event answers with void; the other events here
  // leave GetGenericType to their base.
  const Engine::TypeInfo& GetGenericType() const override { return VoidType(); }
};

class BoolEvent final : public DataModelEvent<bool> { TW_MVVM_MEMBER(BoolEvent) };
class IntEvent final : public DataModelEvent<std::int32_t> { TW_MVVM_MEMBER(IntEvent) };
class FloatEvent final : public DataModelEvent<float> { TW_MVVM_MEMBER(FloatEvent) };
class StringEvent final : public DataModelEvent<std::string> { TW_MVVM_MEMBER(StringEvent) };

}  // namespace Tarnwick::MVVM::Runtime

namespace Tarnwick::MVVM::Runtime::Members {

class BoolProperty final : public DataModelProperty<bool> { TW_MVVM_MEMBER(BoolProperty) };
class IntProperty final : public DataModelProperty<std::int32_t> { TW_MVVM_MEMBER(IntProperty) };
// Unboxing is exact in width: a 5 boxed as a 32-bit integer does not fit this property, and a 5
// boxed as a 64-bit one does not fit IntProperty.
class LongProperty final : public DataModelProperty<std::int64_t> { TW_MVVM_MEMBER(LongProperty) };
class FloatProperty final : public DataModelProperty<float> { TW_MVVM_MEMBER(FloatProperty) };
class DoubleProperty final : public DataModelProperty<double> { TW_MVVM_MEMBER(DoubleProperty) };
class StringProperty final : public DataModelProperty<std::string> { TW_MVVM_MEMBER(StringProperty) };
class Vector2Property final : public DataModelProperty<Engine::Vector2> { TW_MVVM_MEMBER(Vector2Property) };
class Vector3Property final : public DataModelProperty<Engine::Vector3> { TW_MVVM_MEMBER(Vector3Property) };
class Vector4Property final : public DataModelProperty<Engine::Vector4> { TW_MVVM_MEMBER(Vector4Property) };
// A missing state reads as an empty curve, as it does for text, but IsSaveableType is true for
// text and false for curves, vectors and references.
class AnimationCurveProperty final : public DataModelProperty<Engine::AnimationCurve> {
  TW_MVVM_MEMBER(AnimationCurveProperty)
};
class SpriteProperty final : public DataModelProperty<Engine::Ref<Engine::Sprite>> { TW_MVVM_MEMBER(SpriteProperty) };
// The reported type is Engine::Camera rather than the Ref around it. A null reference fits; an
// object that is not a camera is refused.
class CameraProperty final : public DataModelProperty<Engine::Ref<Engine::Camera>> { TW_MVVM_MEMBER(CameraProperty) };
class ComponentProperty final : public DataModelProperty<Engine::Ref<Engine::Component>> {
  TW_MVVM_MEMBER(ComponentProperty)
};
class ObjectProperty final : public DataModelProperty<Engine::Ref<Engine::Object>> { TW_MVVM_MEMBER(ObjectProperty) };

// For a collection the template argument is the item type, and GetGenericType reports that item
// type; the JSON reading in model_state.cpp relies on it to read each element.
class BoolCollectionProperty final : public DataModelCollectionProperty<bool> { TW_MVVM_MEMBER(BoolCollectionProperty) };
class IntCollectionProperty final : public DataModelCollectionProperty<std::int32_t> {
  TW_MVVM_MEMBER(IntCollectionProperty)
};
class StringCollectionProperty final : public DataModelCollectionProperty<std::string> {
  TW_MVVM_MEMBER(StringCollectionProperty)
};
class SpriteCollectionProperty final : public DataModelCollectionProperty<Engine::Ref<Engine::Sprite>> {
  TW_MVVM_MEMBER(SpriteCollectionProperty)
};
// Null references and engine objects of any kind fit as items. For lists in general, one item that
// does not fit makes MemberListTraits refuse the whole list.
class ObjectCollectionProperty final : public DataModelCollectionProperty<Engine::Ref<Engine::Object>> {
  TW_MVVM_MEMBER(ObjectCollectionProperty)
};

}  // namespace Tarnwick::MVVM::Runtime::Members
