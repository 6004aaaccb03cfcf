/*
 * Exercises four small value types: a GUID field with a stable hash, a value with an on/off
 * switch, a wrapper that narrows an object to an interface, and a type reference resolved on
 * demand. The wrapper and the type reference rework their state in OnBeforeSerialize, so the tests
 * call that hook by hand before reading the result. Some tests write the underscore fields
 * directly, past the setters, to see how Validate or the hook deals with such state.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/log.hpp"
#include "framework/core/guid_field.hpp"
#include "framework/core/interface_wrapper.hpp"
#include "framework/core/optional.hpp"
#include "framework/core/serializable_type.hpp"

using namespace Tarnwick::Core::Runtime;
using Tarnwick::Common::Runtime::InterfaceWrapper;

namespace {

TEST(GUIDFieldTest, HashReproducesTheWorkedValues) {
  // The zero character ends the text: "ab\0c", built with its full length of 4, hashes the same as
  // "ab".
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"", 371857150}, {"a", 372029373}, {"ab", 1093630535}, {"abc", 1099313834},
      {"abcd", -1664220650}, {"NO_ID", 1635851487}, {std::string("ab\0c", 4), 1093630535},
  };
  for (const auto& [text, hash] : cases) {
    EXPECT_EQ(GUIDField::StringToHash(text), hash) << text;
    EXPECT_EQ(GUIDField::StringToHashConstexpr(text), hash) << text;
  }
  // Breaks the build if the function can no longer run in a constant expression, which the loop
  // above would not notice.
  static_assert(GUIDField::StringToHashConstexpr("abc") == 1099313834);
}

TEST(GUIDFieldTest, HashesUtf16CodeUnits) {
  // U+00E9 is one unit; U+1F600 is two surrogate units.
  std::uint32_t h1 = 5381, h2 = 5381;
  // Code units feed h1 and h2 in turn. A single unit changes h1 only, and h2 goes into the sum
  // with its starting value of 5381.
  h1 = (h1 * 33u) ^ 0xE9u;
  EXPECT_EQ(GUIDField::StringToHash("\xC3\xA9"), static_cast<std::int32_t>(h1 + h2 * 1566083941u));
  h1 = 5381;
  h1 = (h1 * 33u) ^ 0xD83Du;
  // The low surrogate is the second unit, so it goes into h2.
  h2 = (h2 * 33u) ^ 0xDE00u;
  EXPECT_EQ(GUIDField::StringToHash("\xF0\x9F\x98\x80"), static_cast<std::int32_t>(h1 + h2 * 1566083941u));
}

TEST(GUIDFieldTest, ValueFollowsTheUserDefinedSwitch) {
  GUIDField f = GUIDField::Default();
  EXPECT_TRUE(std::regex_match(f.Value(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  // The placeholder id is present but not in use: Value and the hash come from the GUID until
  // SetUserDefinedID switches both over.
  EXPECT_EQ(f.userDefinedId(), std::optional<std::string>("NO_ID"));
  EXPECT_EQ(f.GetHashCode(), GUIDField::StringToHash(*f.guid()));
  f.SetUserDefinedID("coins");
  EXPECT_EQ(f.Value(), "coins");
  EXPECT_EQ(f.GetHashCode(), GUIDField::StringToHash("coins"));
  EXPECT_NE(GUIDField::NewGUID(), GUIDField::NewGUID());
}

TEST(GUIDFieldTest, MissingValueIsANullReference) {
  GUIDField f;
  EXPECT_THROW(f.GetHashCode(), Engine::NullReferenceError);
  // Validate fills in only what is missing: the existing id stays, while the empty GUID is
  // replaced by one of 36 characters, 32 hex digits and 4 hyphens.
  f._userDefinedId = "keep";
  f._guid = "";
  f.Validate();
  EXPECT_EQ(f.userDefinedId(), std::optional<std::string>("keep"));
  EXPECT_EQ(f.guid()->size(), 36u);
  GUIDField g;
  g.Validate();
  EXPECT_EQ(g.userDefinedId(), std::optional<std::string>("NO_ID"));
}

TEST(OptionalTest, KeepsItsValueWhenDisabled) {
  Optional<float> o(120.f);
  EXPECT_TRUE(o.Enabled);
  EXPECT_FLOAT_EQ(o.AsValue(), 120.f);
  o.Enabled = false;
  EXPECT_FLOAT_EQ(o.AsValue(), 120.f);
  int calls = 0;
  o.IfEnabled([&](float) { ++calls; });
  EXPECT_EQ(calls, 0);
  // For bool the two arguments have the same type, so swapping them would still compile. Different
  // values show that AsBool reports the first and AsValue the second.
  Optional<bool> b(true, false);
  EXPECT_TRUE(b.AsBool());
  EXPECT_FALSE(b.AsValue());
  // The optional is still disabled here, so the round trip has to preserve the switch as well as
  // the 120.
  const Engine::Value boxed = Engine::ToValue(o);
  EXPECT_EQ(Engine::FromValue<Optional<float>>(boxed), o);
}

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual void Greet() = 0;
};
struct Plain : Engine::Component {};
struct Greeter : Engine::Component, IGreeter {
  void Greet() override {}
};

TEST(InterfaceWrapperTest, SceneObjectBecomesItsFirstImplementingComponent) {
  Engine::SceneObject* obj = Engine::SceneObject::Create("o");
  obj->AddComponent<Plain>();
  auto* first = obj->AddComponent<Greeter>();
  obj->AddComponent<Greeter>();
  InterfaceWrapper<IGreeter> w(obj);
  // The hook replaces the scene object with a component: Plain is skipped because it lacks the
  // interface, and the first of the two Greeters wins.
  w.OnBeforeSerialize();
  EXPECT_EQ(w.InternalReference(), first);
  EXPECT_FALSE(w._isInvalid);
  EXPECT_EQ(w.Value(), first);
}

TEST(InterfaceWrapperTest, WrongTargetIsInvalidAndValueLogs) {
  Engine::LogCapture log;
  Engine::SceneObject* obj = Engine::SceneObject::Create("o");
  auto* plain = obj->AddComponent<Plain>();
  InterfaceWrapper<IGreeter> w(plain);
  w.OnBeforeSerialize();
  EXPECT_TRUE(w._isInvalid);
  EXPECT_EQ(w.Value(), nullptr);
  EXPECT_TRUE(log.Contains("Assigned object does not implement IGreeter.", Engine::LogLevel::Error));
  // A wrapper with no target is not an error: it stays valid and simply yields null.
  InterfaceWrapper<IGreeter> empty;
  empty.OnBeforeSerialize();
  EXPECT_FALSE(empty._isInvalid);
  EXPECT_EQ(empty.Value(), nullptr);
}

TEST(SerializableTypeTest, ResolvesLazilyAndAgainAfterSerialization) {
  SerializableType t(Engine::TypeOf<Engine::Component>());
  EXPECT_EQ(t.ToString(), "SerializableType asm Engine t Engine.Component");
  EXPECT_EQ(t.Get(), &Engine::TypeOf<Engine::Component>());
  // Changing the name alone has no effect while the resolved type is cached. OnBeforeSerialize
  // drops the cache, and the unknown name then resolves to null.
  t._type = "No.Such.Type";
  EXPECT_EQ(t.Get(), &Engine::TypeOf<Engine::Component>()) << "cached until the next serialization";
  t.OnBeforeSerialize();
  EXPECT_EQ(t.Get(), nullptr);
  EXPECT_EQ(SerializableType::AssetType().Get(), &Engine::TypeOf<Engine::Asset>());
}

}  // namespace
