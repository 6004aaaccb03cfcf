#pragma once
// A persisted link to a component of type T: authored either as a direct
// link or as a data-model property that holds the component, so that a
// component published into a model (ComponentReferenceLink) can be found
// from anywhere that reads the model.
//
// Content form, for a field of type ComponentReference<Engine::Camera>:
//   {"_refrenceType": "DirectReference", "_directReference": {"ref": 4}}
//   {"_refrenceType": "MVVMComponentReference",
//    "_mvvmComponentProperty": {"_property": {"model": {"asset": ...}, "member": "<GUID>"}}}
//
// The change action (VoidValueChanged) is not persisted: copies carry the
// authored fields only. While it has subscribers in a property mode, one
// forwarding callback sits on the watched member's untyped change list.

#include <cstdint>
#include <memory>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::MVVM::Runtime {

enum class RefrenceType : std::int32_t {
  DirectReference = 0,
  LinkReference = 1,         // always none
  MVVMPropertyReference = 2,  // _mvvmProperty, a property whose value type is exactly T
  MVVMComponentReference = 3  // _mvvmComponentProperty, a property holding any component
};
ENGINE_ENUM_TYPE(RefrenceType)

namespace detail {
[[noreturn]] void ThrowReferenceTypeOutOfRange(std::int32_t value);
}

template <typename T>
class ComponentReference {
 public:
  ComponentReference() = default;
  ComponentReference(const ComponentReference& other)
      : _refrenceType(other._refrenceType),
        _directReference(other._directReference),
        _mvvmProperty(other._mvvmProperty),
        _mvvmComponentProperty(other._mvvmComponentProperty) {}
  // Keeps this reference's subscribers and watches the new property for them
  // when it is bound.
  ComponentReference& operator=(const ComponentReference& other) {
    if (this == &other) return *this;
    Detach();
    _refrenceType = other._refrenceType;
    _directReference = other._directReference;
    _mvvmProperty = other._mvvmProperty;
    _mvvmComponentProperty = other._mvvmComponentProperty;
    if (_voidValueChanged.HasSubscribers() && InPropertyMode() && Watched().HasReference()) Attach();
    return *this;
  }
  ~ComponentReference() { Detach(); }

  // Resolved on every read. A property whose member has another value type
  // raises InvalidCastError; a type outside the enumeration raises
  // ArgumentOutOfRangeError.
  T* Reference() const {
    switch (_refrenceType) {
      case RefrenceType::DirectReference: return _directReference.Get();
      case RefrenceType::LinkReference: return nullptr;
      case RefrenceType::MVVMPropertyReference:
        return _mvvmProperty.HasReference() ? _mvvmProperty.Value().Get() : nullptr;
      case RefrenceType::MVVMComponentReference:
        return _mvvmComponentProperty.HasReference() ? dynamic_cast<T*>(_mvvmComponentProperty.Value().Get())
                                                     : nullptr;
    }
    detail::ThrowReferenceTypeOutOfRange(static_cast<std::int32_t>(_refrenceType));
  }
  operator T*() const { return Reference(); }  // NOLINT: reads as the component

  // The change action. The first subscriber in a property mode starts
  // watching the property: an unbound one raises NullReferenceError and the
  // callback is not added.
  Engine::EventToken AddVoidValueChanged(Engine::Event<>::Callback callback) {
    BeforeAdd();
    return _voidValueChanged.Add(std::move(callback));
  }
  template <typename C>
  void AddVoidValueChanged(C* owner, void (C::*method)()) {
    BeforeAdd();
    _voidValueChanged.Add(owner, method);
  }
  // The last subscriber to leave stops the watching.
  void RemoveVoidValueChanged(Engine::EventToken token) {
    _voidValueChanged.Remove(token);
    AfterRemove();
  }
  template <typename C>
  void RemoveVoidValueChanged(C* owner, void (C::*method)()) {
    _voidValueChanged.Remove(owner, method);
    AfterRemove();
  }
  bool HasVoidValueChangedSubscribers() const { return _voidValueChanged.HasSubscribers(); }

  // Switches to a direct link to value (watching nothing from then on) and
  // raises the change action.
  void SetDirectReference(T* value) {
    Detach();
    _refrenceType = RefrenceType::DirectReference;
    _directReference = value;
    _voidValueChanged.Raise();
  }

  bool InPropertyMode() const {
    return _refrenceType == RefrenceType::MVVMPropertyReference || _refrenceType == RefrenceType::MVVMComponentReference;
  }
  // Whether the forwarding callback is attached to a member; for tests.
  bool watching() const { return static_cast<bool>(forward_); }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<ComponentReference>(
            // T's C++ name: T's own record may be under construction (a component
            // holding a reference to its own type).
            "Tarnwick.MVVM.Runtime.ComponentReference`1[[" + Engine::DotName(Engine::DemangledName(typeid(T))) + "]]",
            kLibrary)
            .Field("_refrenceType", &ComponentReference::_refrenceType)
            .Field("_directReference", &ComponentReference::_directReference)
            .Field("_mvvmProperty", &ComponentReference::_mvvmProperty)
            .Field("_mvvmComponentProperty", &ComponentReference::_mvvmComponentProperty)
            .Build();
    return info;
  }

  // Authored.
  RefrenceType _refrenceType = RefrenceType::DirectReference;
  Engine::Ref<T> _directReference;
  Property<Engine::Ref<T>> _mvvmProperty;
  Property<Engine::Ref<Engine::Component>> _mvvmComponentProperty;

 private:
  const Property<>& Watched() const {
    if (_refrenceType == RefrenceType::MVVMPropertyReference) return _mvvmProperty;
    return _mvvmComponentProperty;
  }

  void BeforeAdd() {
    if (!_voidValueChanged.HasSubscribers() && InPropertyMode() && !forward_) Attach();
  }
  void AfterRemove() {
    if (!_voidValueChanged.HasSubscribers()) Detach();
  }

  void Attach() {
    Property<>& watched = const_cast<Property<>&>(Watched());
    Engine::Event<>& changes = watched.VoidValueChanged();  // unbound: NullReferenceError
    forward_ = changes.Add([this] { _voidValueChanged.Raise(); });
    watchedMember_ = std::dynamic_pointer_cast<DataModelProperty<>>(watched.Reference());
  }
  // From the member the callback was attached to, even when binding has
  // re-pointed the property since.
  void Detach() {
    if (!forward_) return;
    if (auto member = watchedMember_.lock()) member->VoidValueChanged().Remove(forward_);
    forward_ = {};
    watchedMember_.reset();
  }

  Engine::Event<> _voidValueChanged;
  Engine::EventToken forward_;
  std::weak_ptr<DataModelProperty<>> watchedMember_;
};

}  // namespace Tarnwick::MVVM::Runtime
