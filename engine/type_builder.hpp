#pragma once
// Building TypeInfo records. See type_info.hpp for the registration macros.

#include <initializer_list>

#include "engine/frame_callbacks.hpp"
#include "engine/macros.hpp"

#include "engine/type_info.hpp"
#include "engine/value.hpp"

namespace Engine {

template <typename T>
class TypeBuilder {
 public:
  TypeBuilder(std::string fullName, std::string library) : info_(new TypeInfo()) {
    info_->fullName = std::move(fullName);
    auto pos = info_->fullName.find_last_of(".+");
    info_->name = pos == std::string::npos ? info_->fullName : info_->fullName.substr(pos + 1);
    info_->library = std::move(library);
    info_->registered = true;
    info_->isAbstract = std::is_abstract_v<T>;
    if constexpr (std::is_enum_v<T>) {
      info_->kind = TypeKind::Enum;
    } else if constexpr (std::is_base_of_v<Object, T>) {
      info_->kind = TypeKind::Class;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info_->createObject = [] { return std::unique_ptr<Object>(new T()); };
      info_->isInstance = [](const Object* o) { return o && dynamic_cast<const T*>(o) != nullptr; };
      info_->frameCallbacks = detail::OverriddenFrameCallbacks<T>();
      if constexpr (detail::HasSuper<T>) {
        if constexpr (!std::is_same_v<typename T::Super, T>) info_->base = &TypeOf<typename T::Super>();
      }
    } else {
      // Copyable plain types are values (records); the rest are classes.
      info_->kind = (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) ? TypeKind::Struct : TypeKind::Class;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info_->createInstance = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
      if constexpr (std::is_polymorphic_v<T>)
        info_->isInstance = [](const Object* o) { return o && dynamic_cast<const T*>(o) != nullptr; };
    }
  }

  // A field of T or of one of its bases.
  template <typename F, typename C>
  TypeBuilder& Field(std::string name, F C::*member, FieldAccess access = FieldAccess::Public) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.access = access;
    f.type = &TypeOf<F>();
    f.get = [member](const void* self) { return ValueTraits<F>::ToValue(Self(self)->*member); };
    f.set = [member](void* self, const Value& v) { Self(self)->*member = ValueTraits<F>::FromValue(v); };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // A field of a settings struct that T holds (`holder`), authored under its own name.
  template <typename F, typename S, typename C>
  TypeBuilder& Field(std::string name, S C::*holder, F S::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<F>();
    f.get = [holder, member](const void* self) { return ValueTraits<F>::ToValue(Self(self)->*holder.*member); };
    f.set = [holder, member](void* self, const Value& v) {
      Self(self)->*holder.*member = ValueTraits<F>::FromValue(v);
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through functions, for state that is not a plain member.
  template <typename F>
  TypeBuilder& Property(std::string name, std::function<F(const T&)> get, std::function<void(T&, F)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<F>();
    f.get = [get](const void* self) { return ValueTraits<F>::ToValue(get(*Self(self))); };
    f.set = [set](void* self, const Value& v) { set(*Self(self), ValueTraits<F>::FromValue(v)); };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // A method content may call by name (animation events). Virtual methods
  // dispatch to the object's override.
  template <typename C>
  TypeBuilder& Method(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::move(name);
    m.call = [method](void* self) { (Self(self)->*method)(); };
    info_->methods.push_back(std::move(m));
    return *this;
  }

  template <typename B>
  TypeBuilder& Base() {
    info_->base = &TypeOf<B>();
    return *this;
  }

  template <typename I>
  TypeBuilder& Implements() {
    info_->interfaces.push_back(&TypeOf<I>());
    return *this;
  }

  TypeBuilder& Values(std::initializer_list<std::pair<const char*, std::int64_t>> values) {
    for (auto& [n, v] : values) info_->enumValues.emplace_back(n, v);
    return *this;
  }

  const TypeInfo& Build() {
    TypeRegistry::Add(*info_);
    return *info_;
  }

 private:
  // Field accessors receive an Object* (as void*) for engine objects, so that
  // classes with several bases resolve correctly; other types pass a T*.
  static T* Self(void* self) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(self));
    else return static_cast<T*>(self);
  }
  static const T* Self(const void* self) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const T*>(static_cast<const Object*>(self));
    else return static_cast<const T*>(self);
  }

  TypeInfo* info_;  // lives for the process
};

}  // namespace Engine


// Inside an engine Object subclass (public section follows).
#define ENGINE_OBJECT(Class, BaseClass)                                           \
 public:                                                                          \
  using Super = BaseClass;                                                        \
  static const ::Engine::TypeInfo& StaticType();                                  \
  const ::Engine::TypeInfo& GetType() const override { return StaticType(); }     \
                                                                                  \
 private:

// Inside a registered struct, interface or plain class (public section follows).
#define ENGINE_TYPE(Class)                       \
 public:                                         \
  static const ::Engine::TypeInfo& StaticType(); \
                                                 \
 private:

// In the source file, at the namespace of the class.
#define ENGINE_REGISTER(Class, FullName, Library, ...)                                          \
  const ::Engine::TypeInfo& Class::StaticType() {                                               \
    static const ::Engine::TypeInfo& info = ::Engine::TypeBuilder<Class>(FullName, Library) __VA_ARGS__.Build(); \
    return info;                                                                                \
  }                                                                                             \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, __COUNTER__) = (Class::StaticType(), true);

// Next to an enum, in its namespace (header).
#define ENGINE_ENUM_TYPE(Enum) const ::Engine::TypeInfo& EngineTypeOf(Enum*);

// In the source file, at the namespace of the enum.
#define ENGINE_REGISTER_ENUM(Enum, FullName, Library, ...)                                      \
  const ::Engine::TypeInfo& EngineTypeOf(Enum*) {                                               \
    static const ::Engine::TypeInfo& info = ::Engine::TypeBuilder<Enum>(FullName, Library).Values({__VA_ARGS__}).Build(); \
    return info;                                                                                \
  }                                                                                             \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, __COUNTER__) =           \
      (EngineTypeOf(static_cast<Enum*>(nullptr)), true);
