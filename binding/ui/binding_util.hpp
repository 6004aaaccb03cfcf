#pragma once
// The references a bindable exposes to binding, and the table that stands
// in for reflection over members marked for binding.
//
// A bindable type marks its members in its source file:
//   TW_BIND_MEMBERS(MyPanel, .Field("_coins", &MyPanel::_coins)
//                            .Field("_bars", &MyPanel::_bars)
//                            .Property("Title", &MyPanel::Title))
// A marked member binds when its type is a member reference (Property<T>,
// Event<T>, ...), a value provider, a shared pointer to one (an empty one
// yields the invalid reference, on which binding fails), or a std::vector /
// std::array of these (each element in index order). Members of any other
// type are kept out of the valid members. A property is a member function
// without arguments returning a reference to such a value. Members of base
// classes follow those of the class itself.
//
// Bindables are components: the table is keyed by their registered type.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/mvvm_extensions.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/ui/data_model_bindable.hpp"

namespace Tarnwick::MVVM::Runtime {

struct ValidMemberInfo {
  std::string name;
  bool isProperty = false;  // a readable property rather than a field
  const Engine::TypeInfo* Type = nullptr;  // the declared type
  // Appends the member's value (or its elements) of the target as references.
  std::function<void(IDataModelBindable& target, IDataModelBindable::References& out)> collect;
};

class BindingUtil {
 public:
  using References = IDataModelBindable::References;

  // The reflected references first (when UseReflectionsBinding), then GetUsedMembers.
  static References GetAllReferences(IDataModelBindable& bindable);
  // Appends the references of the target's valid members, in member order.
  static void GetReflectionsReferences(IDataModelBindable& target, References& out);
  // The valid members of a type and its bases; built once per type.
  static const std::vector<const ValidMemberInfo*>& GetValidMembers(const Engine::TypeInfo& type);

  // A member reference yields its plain binding reference, a value provider
  // its provider reference, none the invalid reference.
  static std::shared_ptr<DataModel::IMemberReference> GetReference(DataModelMemberReference* reference);
  static std::shared_ptr<DataModel::IMemberReference> GetReference(const IValueProvider* provider);

  template <typename T>
  static constexpr bool IsValidType() {
    return std::is_base_of_v<DataModelMemberReference, T> || std::is_base_of_v<IValueProvider, T>;
  }
  // A member reference type (DataModelMemberReference or derived) or a type
  // registered as implementing IValueProvider.
  static bool IsValidType(const Engine::TypeInfo& type);

  // Registration of a type's marked members.
  template <typename C>
  class Registration {
   public:
    template <typename F>
    Registration& Field(std::string name, F C::*member) {
      Add<F>(std::move(name), false, [member](C& target) -> F& { return target.*member; });
      return *this;
    }
    template <typename F>
    Registration& Property(std::string name, F& (C::*getter)()) {
      Add<F>(std::move(name), true, [getter](C& target) -> F& { return (target.*getter)(); });
      return *this;
    }

   private:
    template <typename F, typename Get>
    void Add(std::string name, bool isProperty, Get get) {
      ValidMemberInfo info;
      info.name = std::move(name);
      info.isProperty = isProperty;
      info.Type = &Engine::TypeOf<F>();
      if constexpr (Bindable<F>::value) {
        info.collect = [get](IDataModelBindable& target, References& out) {
          auto* typed = dynamic_cast<C*>(&target);
          if (!typed) return;
          Collect(get(*typed), out);
        };
        AddMember(Engine::TypeOf<C>(), std::move(info));
      }
    }
  };

  template <typename C>
  static Registration<C> Register() {
    return Registration<C>();
  }

 private:
  template <typename F>
  struct Single : std::bool_constant<IsValidType<F>()> {};
  template <typename F>
  struct Single<std::shared_ptr<F>> : std::bool_constant<IsValidType<F>()> {};
  template <typename F>
  struct Bindable : Single<F> {};
  template <typename F, typename A>
  struct Bindable<std::vector<F, A>> : Single<F> {};
  template <typename F, std::size_t N>
  struct Bindable<std::array<F, N>> : Single<F> {};

  template <typename F>
  static void CollectOne(F& value, References& out) {
    if constexpr (std::is_base_of_v<DataModelMemberReference, F>) out.push_back(GetReference(&value));
    else out.push_back(GetReference(static_cast<const IValueProvider*>(&value)));
  }
  template <typename F>
  static void CollectOne(std::shared_ptr<F>& value, References& out) {
    if (!value) {
      out.push_back(std::make_shared<DataModel::InvalidReference>());
      return;
    }
    CollectOne(*value, out);
  }
  template <typename F>
  static void Collect(F& value, References& out) {
    CollectOne(value, out);
  }
  template <typename F, typename A>
  static void Collect(std::vector<F, A>& values, References& out) {
    for (auto& v : values) CollectOne(v, out);
  }
  template <typename F, std::size_t N>
  static void Collect(std::array<F, N>& values, References& out) {
    for (auto& v : values) CollectOne(v, out);
  }

  static void AddMember(const Engine::TypeInfo& type, ValidMemberInfo info);
};

}  // namespace Tarnwick::MVVM::Runtime

// In the bindable's source file, at namespace scope.
#define TW_BIND_MEMBERS(Class, ...)                                                          \
  [[maybe_unused]] static const bool ENGINE_CONCAT(tw_bind_members_, __COUNTER__) =         \
      ((void)::Tarnwick::MVVM::Runtime::BindingUtil::Register<Class>() __VA_ARGS__, true);
