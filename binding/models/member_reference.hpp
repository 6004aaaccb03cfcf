#pragma once
// Member references: small values held in components, assets and typed
// interfaces that point at one member of a data model and forward every
// operation to it. Binding re-points them at the member of the same GUID in
// another model.
//
// A reference holds its member weakly: once the model that owns the member
// is gone, the reference reads as unbound. Operations on an unbound
// reference raise NullReferenceError; typed operations on a member of
// another value type raise InvalidCastError.
//
// Content form of the persisted link, for a field of type Property<int>:
//   "_coins": {"_property": {"model": {"asset": "models/player"}, "member": "<member GUID text>"}}
// Loading the link runs the type validation of the typed references.

#include <memory>
#include <string>

#include "binding/models/collection_property.hpp"
#include "binding/models/data_model_event.hpp"
#include "binding/models/fields_validation.hpp"
#include "binding/models/forward.hpp"
#include "engine/asset.hpp"

namespace Tarnwick::MVVM::Runtime {

// The authored form of a link to a member: its model and its GUID text.
struct DataModelMemberLink {
  ENGINE_TYPE(DataModelMemberLink)
 public:
  Engine::Ref<DataModel> model;
  std::string member;
};

class DataModelMemberReference : public Engine::ISerializationCallbackReceiver {
 public:
  void OnBeforeSerialize() final {}

  // The member pointed at (framework use).
  virtual std::shared_ptr<DataModelMember> Reference() const = 0;
  // Stores the member when it is of the reference's kind, else none.
  virtual void SetReference(const std::shared_ptr<DataModelMember>& member) = 0;
  bool HasReference() const { return Reference() != nullptr; }

  virtual const Engine::TypeInfo& GetType() const = 0;
  // The reference's full type name.
  std::string ToString() const { return GetType().fullName; }

  DataModelMemberLink GetLink() const;
  // Points at the linked member (none when the model lacks it), then runs
  // OnAfterDeserialize.
  void SetLink(const DataModelMemberLink& link);

  static const Engine::TypeInfo& StaticType();
};

// A reference to a property member of any value type, collections included.
template <>
class Property<void> : public DataModelMemberReference, public virtual IDataModelProperty<> {
 public:
  std::shared_ptr<DataModelMember> Reference() const override { return _property.lock(); }
  void SetReference(const std::shared_ptr<DataModelMember>& member) override {
    _property = std::dynamic_pointer_cast<DataModelProperty<>>(member);
  }
  // Stores a property member as it is, without the kind test of the typed
  // references (binding of value providers).
  void StoreMember(const std::shared_ptr<DataModelProperty<>>& member) { _property = member; }
  void OnAfterDeserialize() override {}

  Engine::Value ObjectValue() const final { return Member()->ObjectValue(); }
  void SetObjectValue(const Engine::Value& value) final { Member()->SetObjectValue(value); }
  Engine::Event<>& VoidValueChanged() final { return Member()->VoidValueChanged(); }
  void InvokeUpdate() override { Member()->InvokeUpdate(); }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType();

 protected:
  // The member; throws NullReferenceError when unbound.
  DataModelProperty<>* Member() const;
  template <typename M>
  M* MemberAs() const {
    auto* typed = dynamic_cast<M*>(Member());
    if (!typed) throw Engine::InvalidCastError(kInvalidCastMessage);
    return typed;
  }

  std::weak_ptr<DataModelProperty<>> _property;
};

template <typename T>
class Property : public Property<>, public virtual IDataModelProperty<T> {
 public:
  using ValueChangedEvent = typename IReadOnlyProperty<T>::ValueChangedEvent;

  const T& Value() const final { return Typed()->Value(); }
  const T& GetValue() const final { return Typed()->GetValue(); }
  void SetValue(const T& value) final { Typed()->SetValue(value); }
  void SetValueWithoutNotify(const T& value) final { Typed()->SetValueWithoutNotify(value); }
  ValueChangedEvent& ValueChanged() final { return Typed()->ValueChanged(); }
  operator const T&() const { return Value(); }  // NOLINT: reads as its value

  // Clears a loaded link to a member that does not fit T.
  void OnAfterDeserialize() override {
    FieldsValidation::Validate(_property, MemberTypeOf<T>(), &FieldsValidation::IsPropertyValid);
  }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Property>(GenericTypeName("Tarnwick.MVVM.Runtime.Property`1", MemberTypeOf<T>()), kLibrary)
            .template Base<Property<>>()
            .Build();
    return info;
  }

 private:
  DataModelProperty<T>* Typed() const { return this->template MemberAs<DataModelProperty<T>>(); }
};

template <>
class CollectionProperty<void> : public Property<>, public virtual IDataModelCollectionProperty<> {
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType();
};

template <typename T>
class CollectionProperty : public CollectionProperty<>, public virtual IDataModelCollectionProperty<T> {
 public:
  using List = std::vector<T>;
  using ValueChangedEvent = typename IReadOnlyProperty<List>::ValueChangedEvent;
  using ItemEvent = typename IDataModelCollectionProperty<T>::ItemEvent;
  using const_reference = typename List::const_reference;
  using const_iterator = typename List::const_iterator;

  ItemEvent& ItemAdded() final { return Typed()->ItemAdded(); }
  ItemEvent& ItemRemoved() final { return Typed()->ItemRemoved(); }
  // The member's current list.
  const List& Value() const final { return Typed()->Value(); }
  const List& GetValue() const final { return Typed()->GetValue(); }
  void SetValue(const List& items) final { Typed()->SetValue(items); }
  void SetValueWithoutNotify(const List& items) final { Typed()->SetValueWithoutNotify(items); }
  ValueChangedEvent& ValueChanged() final { return Typed()->ValueChanged(); }
  const_reference operator[](int index) const final { return (*Typed())[index]; }
  void SetItem(int index, const T& item) final { Typed()->SetItem(index, item); }
  int IndexOf(const T& item) const final { return Typed()->IndexOf(item); }
  void Insert(int index, const T& item) final { Typed()->Insert(index, item); }
  void RemoveAt(int index) final { Typed()->RemoveAt(index); }
  // 0 and false when unbound.
  int Count() const final {
    auto member = _property.lock();
    return member ? Typed()->Count() : 0;
  }
  bool IsReadOnly() const final {
    auto member = _property.lock();
    return member ? Typed()->IsReadOnly() : false;
  }
  void Add(const T& item) final { Typed()->Add(item); }
  void Clear() final { Typed()->Clear(); }
  bool Contains(const T& item) const final { return Typed()->Contains(item); }
  void CopyTo(T* array, int arrayLength, int arrayIndex) const final { Typed()->CopyTo(array, arrayLength, arrayIndex); }
  bool Remove(const T& item) final { return Typed()->Remove(item); }
  const_iterator begin() const final { return Typed()->begin(); }
  const_iterator end() const final { return Typed()->end(); }

  void OnAfterDeserialize() override {
    FieldsValidation::Validate(_property, MemberTypeOf<T>(), &FieldsValidation::IsCollectionPropertyValid);
  }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<CollectionProperty>(
            GenericTypeName("Tarnwick.MVVM.Runtime.CollectionProperty`1", MemberTypeOf<T>()), kLibrary)
            .template Base<CollectionProperty<>>()
            .Build();
    return info;
  }

 private:
  DataModelCollectionProperty<T>* Typed() const { return this->template MemberAs<DataModelCollectionProperty<T>>(); }
};

// A reference to an event member of any payload type.
template <>
class Event<void> : public DataModelMemberReference, public virtual IDataModelEvent<> {
 public:
  std::shared_ptr<DataModelMember> Reference() const override { return _event.lock(); }
  void SetReference(const std::shared_ptr<DataModelMember>& member) override {
    _event = std::dynamic_pointer_cast<DataModelEvent<>>(member);
  }
  void OnAfterDeserialize() override {}

  // The member's own Invoke(): a preset hands out its payload.
  void Invoke() override { Member()->Invoke(); }
  Engine::Event<>& Invoked() final { return Member()->Invoked(); }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType();

 protected:
  DataModelEvent<>* Member() const;

  std::weak_ptr<DataModelEvent<>> _event;
};

template <typename T>
class Event : public Event<>, public virtual IDataModelEvent<T> {
 public:
  using GenericEvent = typename IReadOnlyEvent<T>::GenericEvent;
  using Event<>::Invoke;

  void Invoke(const T& invokeData) final { Typed()->Invoke(invokeData); }
  GenericEvent& GenericInvoked() final { return Typed()->GenericInvoked(); }

  void OnAfterDeserialize() override {
    FieldsValidation::Validate(_event, MemberTypeOf<T>(), &FieldsValidation::IsEventValid);
  }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Event>(GenericTypeName("Tarnwick.MVVM.Runtime.Event`1", MemberTypeOf<T>()), kLibrary)
            .template Base<Event<>>()
            .Build();
    return info;
  }

 private:
  DataModelEvent<T>* Typed() const {
    auto* typed = dynamic_cast<DataModelEvent<T>*>(Member());
    if (!typed) throw Engine::InvalidCastError(kInvalidCastMessage);
    return typed;
  }
};

}  // namespace Tarnwick::MVVM::Runtime
