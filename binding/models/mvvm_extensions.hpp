#pragma once
// Small operations around data models: member lookup by GUID or hash, the
// clone of a member in a cloned model, components held in properties,
// references for binding, and clamping numeric properties in place.

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"

namespace Tarnwick::MVVM::Runtime {

class IDataModelBindable;

template <typename T>
concept ClampableValue = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> || std::same_as<T, float> ||
                         std::same_as<T, double>;

namespace detail {
[[noreturn]] void ThrowMinAboveMax(const std::string& min, const std::string& max);
template <typename T>
std::string NumberText(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    return fmt::format("{}", v);
  } else {
    return std::to_string(v);
  }
}
}  // namespace detail

class MVVMExtensions {
 public:
  // Through the model's member cache: the first member in list order wins a hash.
  static bool TryGetMember(DataModel& model, std::string_view guid, std::shared_ptr<DataModelMember>& member);
  static bool TryGetMember(DataModel& model, std::int32_t guidHash, std::shared_ptr<DataModelMember>& member);

  static std::shared_ptr<DataModelMember> GetMember(const Property<>& property) { return property.Reference(); }
  static std::shared_ptr<DataModelMember> GetMember(const Event<>& event) { return event.Reference(); }

  // The member of the cloned model with the member's GUID hash.
  static bool TryGetClone(const DataModelMember& member, DataModel& clonedModel,
                          std::shared_ptr<DataModelMember>& clonedMember);
  // The clone of the member the reference points at (it must point at one),
  // when it is of the wanted member type.
  static bool TryGetClone(const Property<>& property, DataModel& clonedModel,
                          std::shared_ptr<DataModelProperty<>>& clonedMember) {
    return TryGetCloneAs(property, clonedModel, clonedMember);
  }
  static bool TryGetClone(const Event<>& event, DataModel& clonedModel, std::shared_ptr<DataModelEvent<>>& clonedMember) {
    return TryGetCloneAs(event, clonedModel, clonedMember);
  }
  template <typename T>
  static bool TryGetClone(const Property<T>& property, DataModel& clonedModel,
                          std::shared_ptr<DataModelProperty<T>>& clonedMember) {
    return TryGetCloneAs(property, clonedModel, clonedMember);
  }
  template <typename T>
  static bool TryGetClone(const Event<T>& event, DataModel& clonedModel, std::shared_ptr<DataModelEvent<T>>& clonedMember) {
    return TryGetCloneAs(event, clonedModel, clonedMember);
  }

  // The referenced component when it is a T, else none.
  template <typename T>
  static T* GetComponent(const Property<Engine::Ref<Engine::Component>>& property) {
    return dynamic_cast<T*>(property.Value().Get());
  }
  template <typename T>
  static bool TryGetComponent(const Property<Engine::Ref<Engine::Component>>& property, T*& component) {
    component = GetComponent<T>(property);
    return Engine::IsAlive(component);
  }
  // The components of the referenced collection that are T, in order, on
  // demand. The view reads the member's live list.
  template <typename T>
  static auto GetComponents(const CollectionProperty<Engine::Ref<Engine::Component>>& collection) {
    return collection.Value() |
           std::views::transform([](const Engine::Ref<Engine::Component>& c) { return dynamic_cast<T*>(c.Get()); }) |
           std::views::filter([](T* c) { return c != nullptr; });
  }

  // The bindable as the scene component it is; none for none, and
  // InvalidCastError when it is not a component.
  static Engine::Component* GetComponent(IDataModelBindable* bindable);

  static std::shared_ptr<DataModel::IMemberReference> GetReference(DataModelMemberReference& reference) {
    return std::make_shared<DataModel::DefualtReference>(reference);
  }
  static std::shared_ptr<DataModel::IMemberReference> GetReference(const IValueProvider& provider) {
    return std::make_shared<DataModel::ValueProviderReference>(provider);
  }

  // Writes the value clamped to [min, max] through the notifying setter.
  // min above max raises ArgumentError and writes nothing.
  template <ClampableValue T>
  static void Clamp(IDataModelProperty<T>& property, T min, T max) {
    const T v = property.Value();
    if (min > max) detail::ThrowMinAboveMax(detail::NumberText(min), detail::NumberText(max));
    property.SetValue(v < min ? min : (v > max ? max : v));
  }
  template <ClampableValue T>
  static void Clamp0(IDataModelProperty<T>& property, T max) {
    Clamp(property, T(0), max);
  }
  // [0, the largest finite value of T].
  template <ClampableValue T>
  static void Clamp0(IDataModelProperty<T>& property) {
    Clamp(property, T(0), std::numeric_limits<T>::max());
  }
  template <ClampableValue T>
  static void Clamp01(IDataModelProperty<T>& property) {
    Clamp(property, T(0), T(1));
  }

 private:
  template <typename Wanted>
  static bool TryGetCloneAs(const DataModelMemberReference& reference, DataModel& clonedModel,
                            std::shared_ptr<Wanted>& clonedMember) {
    clonedMember.reset();
    std::shared_ptr<DataModelMember> current = reference.Reference();
    if (!current) throw Engine::NullReferenceError(kNullReferenceMessage);
    std::shared_ptr<DataModelMember> found;
    if (!TryGetClone(*current, clonedModel, found)) return false;
    clonedMember = std::dynamic_pointer_cast<Wanted>(found);
    return clonedMember != nullptr;
  }
};

}  // namespace Tarnwick::MVVM::Runtime
