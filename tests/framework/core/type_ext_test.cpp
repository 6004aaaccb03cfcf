/*
 * Checks how a type is matched against an open generic definition by walking up its registered
 * bases. A small hierarchy is registered, with IntDerived deriving from GenericBase<int> and
 * Unrelated standing apart. Types are compared by the address of their TypeInfo, and the optional
 * out parameter reports the constructed type where the walk stopped, or null.
 */
#include "framework/core/type_ext.hpp"

#include <gtest/gtest.h>

#include "engine/type_builder.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

template <typename T>
struct GenericBase {
  ENGINE_TYPE(GenericBase)
};
struct IntDerived : GenericBase<int> {
  ENGINE_TYPE(IntDerived)
};
struct Unrelated {
  ENGINE_TYPE(Unrelated)
};

// The static reference is bound once, on the first call, so later calls return the same address,
// which the pointer comparisons below rely on.
template <>
const Engine::TypeInfo& GenericBase<int>::StaticType() {
  static const Engine::TypeInfo& info =
      Engine::TypeBuilder<GenericBase<int>>("Tests.TypeExt.GenericBase<System.Int32>", "Tests").Build();
  return info;
}

ENGINE_REGISTER(IntDerived, "Tests.TypeExt.IntDerived", "Tests", .Base<GenericBase<int>>())
ENGINE_REGISTER(Unrelated, "Tests.TypeExt.Unrelated", "Tests")

TEST(TypeExt, IsSubclassOfRawGenericWalksToTheConstructedBase) {
  const Engine::TypeInfo& constructed = TypeExt::Constructed<GenericBase, int>();
  const Engine::TypeInfo& open = TypeExt::GenericDefinition<GenericBase>();
  EXPECT_EQ(TypeExt::GetGenericTypeDefinition(constructed), &open);
  EXPECT_EQ(open.fullName, "Tests.TypeExt.GenericBase<>");

  // Starts as the definition itself, a value no call should leave behind, so the checks prove that
  // result was written.
  const Engine::TypeInfo* result = &open;
  EXPECT_TRUE(TypeExt::IsSubclassOfRawGeneric(&Engine::TypeOf<IntDerived>(), open, &result));
  EXPECT_EQ(result, &constructed);
  EXPECT_TRUE(TypeExt::IsSubclassOfRawGeneric(&constructed, open, &result)) << "a type matches its own definition";
  EXPECT_EQ(result, &constructed);

  // result still points at the constructed base from the calls above; a failed walk must overwrite
  // it with null.
  EXPECT_FALSE(TypeExt::IsSubclassOfRawGeneric(&Engine::TypeOf<IntDerived>(), Engine::TypeOf<Unrelated>(), &result));
  EXPECT_EQ(result, nullptr);
  // The out parameter may be left out.
  EXPECT_FALSE(TypeExt::IsSubclassOfRawGeneric(&Engine::TypeOf<Unrelated>(), open));
  EXPECT_FALSE(TypeExt::IsSubclassOfRawGeneric(nullptr, open, &result));
  EXPECT_EQ(result, nullptr);
}

TEST(TypeExt, PlainTypesCompareThemselves) {
  const Engine::TypeInfo* result = nullptr;
  EXPECT_TRUE(TypeExt::IsSubclassOfRawGeneric(&Engine::TypeOf<IntDerived>(), Engine::TypeOf<IntDerived>(), &result));
  EXPECT_EQ(result, &Engine::TypeOf<IntDerived>());
  // A constructed base is compared through its definition, not itself.
  TypeExt::Constructed<GenericBase, int>();
  // On the walk GenericBase<int> is reduced to GenericBase<>, which is a different TypeInfo from
  // the constructed one asked for, so nothing matches.
  EXPECT_FALSE(TypeExt::IsSubclassOfRawGeneric(&Engine::TypeOf<IntDerived>(), TypeExt::Constructed<GenericBase, int>()));
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
