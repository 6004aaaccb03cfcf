#pragma once
// Data-model members and value properties.
//
// Members live inside their model (DataModel::_members) as shared instances
// and are authored in the model's content as
//   {"type": "Tarnwick.MVVM.Runtime.Members.IntProperty",
//    "fields": {"name": "Coins", "_guid": {"_guid": "..."}, "_saveState": true, "_defaultValue": 10}}
// Every concrete member type must be registered with a factory: cloning a
// model copies members through their field tables. Declare a named member
// class with TW_MVVM_MEMBER (members.hpp) and register it with its base.
//
// Layout rule: the content loader and the field tables address a member
// through its DataModelMember base, which must therefore sit at the start of
// the object. Keep the member class first in every base list and inherit
// interfaces only virtually.

#include <cstdint>
#include <memory>
#include <string>

#include "binding/models/interfaces.hpp"
#include "binding/models/member_value_traits.hpp"
#include "engine/type_builder.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModel;

class DataModelMember : public IDataModelMember {
  ENGINE_TYPE(DataModelMember)
 public:
  DataModelMember() = default;
  DataModelMember(const DataModelMember&) = delete;
  DataModelMember& operator=(const DataModelMember&) = delete;

  const std::string& GUID() const override { return _guid.Value(); }
  std::int32_t GUIDHash() const override { return _guid.GetHashCode(); }

  // The value type of a property, the element type of a collection, the
  // payload type of an event (void for none).
  virtual const Engine::TypeInfo& GetGenericType() const = 0;
  // The member's registered type.
  virtual const Engine::TypeInfo& GetType() const = 0;
  // Whether a state object could be written without an error.
  virtual bool AcceptsState(const Engine::Value&) const { return true; }

  // A new member of the same type with the same persisted fields (GUID,
  // value, default value, save flag...), no subscribers and no model.
  std::shared_ptr<DataModelMember> Clone() const;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // "name (Full.Type.Name)", as members appear in log lines.
  std::string ToString() const;

  // The owning model; none when the member was made outside a model or the
  // model was destroyed.
  DataModel* Model() const;
  void SetModel(DataModel* model);

  Core::Runtime::GUIDField _guid = Core::Runtime::GUIDField::Default();

 private:
  std::string _name;
  Engine::Ref<DataModel> _model;
};

template <typename T = void>
class DataModelProperty;

// A member with a value of any type.
template <>
class DataModelProperty<void> : public DataModelMember, public virtual IDataModelProperty<> {
  ENGINE_TYPE(DataModelProperty)
 public:
  Engine::Event<>& VoidValueChanged() final { return voidValueChanged_; }
  virtual bool ValueTypeIsValidForSaving() const = 0;
  // Raises VoidValueChanged.
  void InvokeUpdate() override { voidValueChanged_.Raise(); }

 protected:
  Engine::Event<> voidValueChanged_;
};

// A property of value type T, or a collection property of element type T.
template <typename T>
class GenericDataModelProperty : public DataModelProperty<> {
 public:
  // The default equality of T (NaN equals NaN, +0 equals -0, text by content,
  // engine objects by identity).
  struct EqualityComparer {
    static const EqualityComparer Default;
    bool Equals(const T& x, const T& y) const { return MemberValueTraits<T>::Equals(x, y); }
    std::int32_t GetHashCode(const T& x) const { return MemberValueTraits<T>::GetHashCode(x); }
  };

  bool SaveState() const override { return _saveState && ValueTypeIsValidForSaving(); }
  const Engine::TypeInfo& GetGenericType() const override { return MemberTypeOf<T>(); }
  bool ValueTypeIsValidForSaving() const override { return IsSaveableType<T>::value; }
  Engine::Value ObjectValue() const override { return this->State(); }
  void SetObjectValue(const Engine::Value& value) override { this->SetState(value); }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<GenericDataModelProperty>(
            GenericTypeName("Tarnwick.MVVM.Runtime.GenericDataModelProperty`1", MemberTypeOf<T>()), kLibrary)
            .template Base<DataModelProperty<>>()
            .Field("_saveState", &GenericDataModelProperty::_saveState)
            .Build();
    return info;
  }

  // Authored: whether the state is to be saved.
  bool _saveState = false;
};

template <typename T>
const typename GenericDataModelProperty<T>::EqualityComparer GenericDataModelProperty<T>::EqualityComparer::Default{};

template <typename T>
class DataModelProperty : public GenericDataModelProperty<T>, public virtual IDataModelProperty<T> {
 public:
  using ValueChangedEvent = typename IReadOnlyProperty<T>::ValueChangedEvent;

  const T& Value() const final { return _value; }
  const T& GetValue() const final { return _value; }

  // Stores the value; when it differs from the current one, raises
  // VoidValueChanged, then ValueChanged(old, new).
  void SetValue(const T& value) final {
    if (GenericDataModelProperty<T>::EqualityComparer::Default.Equals(_value, value)) return;
    T old = std::move(_value);
    _value = value;
    this->voidValueChanged_.Raise();
    valueChanged_.Raise(old, value);
  }
  void SetValueWithoutNotify(const T& value) final { _value = value; }
  // Notifies as for a change from the current value to itself.
  void InvokeUpdate() override {
    this->voidValueChanged_.Raise();
    valueChanged_.Raise(_value, _value);
  }
  ValueChangedEvent& ValueChanged() final { return valueChanged_; }

  Engine::Value State() const override { return MemberValueTraits<T>::Box(_value); }
  Engine::Value DefaultState() const override { return MemberValueTraits<T>::Box(_defaultValue); }
  // The object must hold exactly a T; it is then assigned through SetValue.
  void SetState(const Engine::Value& state) override { SetValue(MemberValueTraits<T>::Unbox(state)); }
  bool AcceptsState(const Engine::Value& state) const override { return MemberValueTraits<T>::Fits(state); }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<DataModelProperty>(
            GenericTypeName("Tarnwick.MVVM.Runtime.DataModelProperty`1", MemberTypeOf<T>()), kLibrary)
            .template Base<GenericDataModelProperty<T>>()
            .Field("_value", &DataModelProperty::_value)
            .Field("_defaultValue", &DataModelProperty::_defaultValue)
            .Build();
    return info;
  }

  // Authored: the value a member takes when no saved state exists.
  T _defaultValue{};

 protected:
  T _value{};

 private:
  ValueChangedEvent valueChanged_;
};

}  // namespace Tarnwick::MVVM::Runtime
