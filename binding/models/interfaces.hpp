#pragma once
// The interfaces of data-model members and of the values that look like them.
//
// Interfaces are inherited virtually, so that a class implementing both
// IDataModelProperty<> and IReadOnlyProperty<T> has one IDataModelVoidProperty.
// The untyped interface of a family is the <void> form: IDataModelProperty<>
// is the untyped property, IDataModelProperty<int> the typed one.
//
// Change lists are Engine::Event objects: add and remove through them.
// Callbacks receive values by const reference.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/value.hpp"

namespace Tarnwick::MVVM::Runtime {

class IDataModelMember {
 public:
  virtual ~IDataModelMember() = default;
  // The user-defined id when in use, else the GUID text.
  virtual const std::string& GUID() const = 0;
  virtual std::int32_t GUIDHash() const = 0;
  // Whether the member takes part in getting and setting model state.
  virtual bool SaveState() const = 0;
  virtual Engine::Value State() const = 0;
  virtual void SetState(const Engine::Value& state) = 0;
  virtual Engine::Value DefaultState() const = 0;
};

class IDataModelVoidProperty {
 public:
  using VoidValueChangedCallback = Engine::Event<>::Callback;
  virtual ~IDataModelVoidProperty() = default;
  // Raised first on every change, without arguments.
  virtual Engine::Event<>& VoidValueChanged() = 0;
};

template <typename T = void>
class IDataModelProperty;

template <>
class IDataModelProperty<void> : public virtual IDataModelVoidProperty {
 public:
  virtual Engine::Value ObjectValue() const = 0;
  virtual void SetObjectValue(const Engine::Value& value) = 0;
  virtual void InvokeUpdate() = 0;
};

template <typename T>
class IReadOnlyProperty : public virtual IDataModelVoidProperty {
 public:
  using ValueChangedEvent = Engine::Event<const T&, const T&>;
  // Called with (old value, new value).
  using ValueChangedCallback = typename ValueChangedEvent::Callback;
  virtual const T& GetValue() const = 0;
  // Raised after VoidValueChanged with (old value, new value).
  virtual ValueChangedEvent& ValueChanged() = 0;
};

template <typename T>
class IDataModelProperty : public virtual IDataModelProperty<>, public virtual IReadOnlyProperty<T> {
 public:
  virtual const T& Value() const = 0;
  // Stores and notifies when the value differs.
  virtual void SetValue(const T& value) = 0;
  virtual void SetValueWithoutNotify(const T& value) = 0;
};

template <typename T = void>
class IDataModelCollectionProperty;

// A marker for collection properties of any element type.
template <>
class IDataModelCollectionProperty<void> {
 public:
  virtual ~IDataModelCollectionProperty() = default;
};

template <typename T>
class IDataModelCollectionProperty : public virtual IDataModelCollectionProperty<>,
                                     public virtual IDataModelProperty<std::vector<T>> {
 public:
  using List = std::vector<T>;
  using ItemEvent = Engine::Event<const T&>;
  using ItemAddedCallback = typename ItemEvent::Callback;
  using ItemRemovedCallback = typename ItemEvent::Callback;
  using const_reference = typename List::const_reference;
  using const_iterator = typename List::const_iterator;

  virtual ItemEvent& ItemAdded() = 0;
  virtual ItemEvent& ItemRemoved() = 0;
  virtual const_reference operator[](int index) const = 0;
  // Replaces an item; raises the change notifications, no item notification.
  virtual void SetItem(int index, const T& item) = 0;
  virtual int IndexOf(const T& item) const = 0;
  virtual void Insert(int index, const T& item) = 0;
  virtual void RemoveAt(int index) = 0;
  virtual int Count() const = 0;
  virtual bool IsReadOnly() const = 0;
  virtual void Add(const T& item) = 0;
  virtual void Clear() = 0;
  virtual bool Contains(const T& item) const = 0;
  // Copies the items into array from arrayIndex on.
  virtual void CopyTo(T* array, int arrayLength, int arrayIndex) const = 0;
  virtual bool Remove(const T& item) = 0;
  virtual const_iterator begin() const = 0;
  virtual const_iterator end() const = 0;
};

template <typename T = void>
class IReadOnlyEvent;

template <>
class IReadOnlyEvent<void> {
 public:
  using VoidCallback = Engine::Event<>::Callback;
  virtual ~IReadOnlyEvent() = default;
  virtual Engine::Event<>& Invoked() = 0;
};

template <typename T>
class IReadOnlyEvent : public virtual IReadOnlyEvent<> {
 public:
  using GenericEvent = Engine::Event<const T&>;
  using GenericCallback = typename GenericEvent::Callback;
  virtual GenericEvent& GenericInvoked() = 0;
};

template <typename T = void>
class IDataModelEvent;

template <>
class IDataModelEvent<void> : public virtual IReadOnlyEvent<> {
 public:
  virtual void Invoke() = 0;
};

template <typename T>
class IDataModelEvent : public virtual IDataModelEvent<>, public virtual IReadOnlyEvent<T> {
 public:
  using IDataModelEvent<>::Invoke;
  virtual void Invoke(const T& invokeData) = 0;
};

}  // namespace Tarnwick::MVVM::Runtime
