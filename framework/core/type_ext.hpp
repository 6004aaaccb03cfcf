#pragma once
// Ancestry tests against generic type definitions.
//
// C++ keeps no run-time record of which class template a type was made
// from, so constructed generic types say so once, where they are registered:
//   TypeExt::RegisterConstructed(TypeOf<Pool<Bullet>>(), TypeExt::GenericDefinition<Pool>());
// or in one step: TypeExt::Constructed<Pool, Bullet>().

#include <string>

#include "engine/type_info.hpp"

namespace Tarnwick::Core::Runtime {

class TypeExt {
 public:
  TypeExt() = delete;

  // The record standing for a class template itself ("the open generic").
  // Its name is filled in from the first type registered as made from it.
  template <template <typename...> class G>
  static const Engine::TypeInfo& GenericDefinition() {
    static Engine::TypeInfo* definition = NewDefinition();
    return *definition;
  }

  // Records that `constructed` is made from `definition`. Thread-safe.
  static void RegisterConstructed(const Engine::TypeInfo& constructed, const Engine::TypeInfo& definition);

  template <template <typename...> class G, typename... Args>
  static const Engine::TypeInfo& Constructed() {
    const Engine::TypeInfo& type = Engine::TypeOf<G<Args...>>();
    RegisterConstructed(type, GenericDefinition<G>());
    return type;
  }

  // The definition `type` was made from; none for a type not registered as
  // constructed.
  static const Engine::TypeInfo* GetGenericTypeDefinition(const Engine::TypeInfo& type);

  // Walks from `toCheck` through its base types, `toCheck` first. At each
  // type it compares `target` with the type's generic definition when it has
  // one, else with the type itself. On a match: true, and `resultType` (when
  // given) names the walked type; without one: false and none.
  static bool IsSubclassOfRawGeneric(const Engine::TypeInfo* toCheck, const Engine::TypeInfo& target,
                                     const Engine::TypeInfo** resultType = nullptr);

 private:
  static Engine::TypeInfo* NewDefinition();
};

}  // namespace Tarnwick::Core::Runtime
