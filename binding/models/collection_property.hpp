#pragma once
// A data-model member holding an ordered list of T, observable as a whole and
// item by item. Every changing operation ends with VoidValueChanged and then
// ValueChanged(old list, new list).

#include <string>
#include <utility>
#include <vector>

#include "binding/models/data_model_member.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace detail {
[[noreturn]] void ThrowIndexOutOfRange();
}

template <typename T>
class DataModelCollectionProperty : public GenericDataModelProperty<T>, public virtual IDataModelCollectionProperty<T> {
 public:
  using List = std::vector<T>;
  using ValueChangedEvent = typename IReadOnlyProperty<List>::ValueChangedEvent;
  using ItemEvent = typename IDataModelCollectionProperty<T>::ItemEvent;
  using const_reference = typename List::const_reference;
  using const_iterator = typename List::const_iterator;

  // The live list.
  const List& Value() const final { return _value; }
  const List& GetValue() const final { return _value; }

  // Copies the items when they differ from the current ones, item by item in
  // order, then notifies.
  void SetValue(const List& items) final {
    if (SameItems(_value, items)) return;
    List old = std::move(_value);
    _value = items;
    this->voidValueChanged_.Raise();
    valueChanged_.Raise(old, _value);
  }
  // Always copies, never compares or notifies.
  void SetValueWithoutNotify(const List& items) final { _value = items; }
  void InvokeUpdate() override {
    this->voidValueChanged_.Raise();
    valueChanged_.Raise(_value, _value);
  }
  ValueChangedEvent& ValueChanged() final { return valueChanged_; }
  ItemEvent& ItemAdded() final { return itemAdded_; }
  ItemEvent& ItemRemoved() final { return itemRemoved_; }

  const_reference operator[](int index) const final {
    CheckIndex(index, Count());
    return _value[static_cast<std::size_t>(index)];
  }
  void SetItem(int index, const T& item) final {
    CheckIndex(index, Count());
    _value[static_cast<std::size_t>(index)] = item;
    InvokeUpdate();
  }
  int IndexOf(const T& item) const final {
    for (std::size_t i = 0; i < _value.size(); ++i)
      if (GenericDataModelProperty<T>::EqualityComparer::Default.Equals(_value[i], item)) return static_cast<int>(i);
    return -1;
  }
  void Insert(int index, const T& item) final {
    CheckIndex(index, Count() + 1);
    const T added = item;  // the argument may name an item of this list
    _value.insert(_value.begin() + index, added);
    itemAdded_.Raise(added);
    InvokeUpdate();
  }
  void RemoveAt(int index) final {
    RemoveAtIndex(index);
    InvokeUpdate();
  }
  int Count() const final { return static_cast<int>(_value.size()); }
  bool IsReadOnly() const final { return false; }
  void Add(const T& item) final {
    const T added = item;
    _value.push_back(added);
    itemAdded_.Raise(added);
    InvokeUpdate();
  }
  // Removes from the last item to the first, then notifies once.
  void Clear() final {
    const int count = Count();
    for (int i = count - 1; i >= 0; --i) RemoveAtIndex(i);
    InvokeUpdate();
  }
  bool Contains(const T& item) const final { return IndexOf(item) >= 0; }
  void CopyTo(T* array, int arrayLength, int arrayIndex) const final {
    if (!array) throw Engine::ArgumentNullError("array");
    if (arrayIndex < 0 || arrayLength - arrayIndex < Count()) detail::ThrowIndexOutOfRange();
    for (std::size_t i = 0; i < _value.size(); ++i) array[static_cast<std::size_t>(arrayIndex) + i] = _value[i];
  }
  bool Remove(const T& item) final {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  const_iterator begin() const final { return _value.begin(); }
  const_iterator end() const final { return _value.end(); }

  // A copy of the live list (the state is a boxed snapshot).
  Engine::Value State() const override { return MemberListTraits<T>::Box(_value); }
  Engine::Value DefaultState() const override { return MemberListTraits<T>::Box(_defaultValue); }
  // The object must be a list of T; the items are then copied in through SetValue.
  void SetState(const Engine::Value& state) override { SetValue(MemberListTraits<T>::Unbox(state)); }
  bool AcceptsState(const Engine::Value& state) const override { return MemberListTraits<T>::Fits(state); }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<DataModelCollectionProperty>(
            GenericTypeName("Tarnwick.MVVM.Runtime.DataModelCollectionProperty`1", MemberTypeOf<T>()), kLibrary)
            .template Base<GenericDataModelProperty<T>>()
            .Field("_value", &DataModelCollectionProperty::_value)
            .Field("_defaultValue", &DataModelCollectionProperty::_defaultValue)
            .Build();
    return info;
  }

  // Authored: the items of the default state.
  List _defaultValue;

 protected:
  List _value;

 private:
  static void CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit) detail::ThrowIndexOutOfRange();
  }
  static bool SameItems(const List& a, const List& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!GenericDataModelProperty<T>::EqualityComparer::Default.Equals(a[i], b[i])) return false;
    return true;
  }
  void RemoveAtIndex(int index) {
    CheckIndex(index, Count());
    T removed = _value[static_cast<std::size_t>(index)];
    _value.erase(_value.begin() + index);
    itemRemoved_.Raise(removed);
  }

  ValueChangedEvent valueChanged_;
  ItemEvent itemAdded_;
  ItemEvent itemRemoved_;
};

}  // namespace Tarnwick::MVVM::Runtime
