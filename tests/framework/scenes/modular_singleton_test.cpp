/*
 * Tests a singleton component that claims a shared value slot when its object becomes active. The
 * first instance puts itself in the slot and runs its initialise event, while a later one that
 * finds the slot taken destroys its own object without initialising. One test adds the listeners
 * in code and the other takes the first instance's calls from JSON content. In both, the shared
 * slot is what links the instances.
 */
#include "framework/core/modular_singleton.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/player.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using Tarnwick::Components::Runtime::ModularSingleton;

namespace {

using Slot = SceneTests::ConstantValueSource<Engine::Ref<Engine::Component>>;

// The object stays inactive until the slot, the flag and the listener are in place, because the
// claim runs inside the final SetActive(true). Callers can therefore check the slot and the
// counter right after this returns, without running a frame.
ModularSingleton* Spawn(const std::shared_ptr<Slot>& slot, int* initialised, bool persistent = false) {
  auto* o = Engine::SceneObject::Create("singleton");
  o->SetActive(false);
  auto* s = o->AddComponent<ModularSingleton>();
  s->_identifier = slot;
  s->_persistent = persistent;
  s->_onInitialize.AddListener([initialised] { ++*initialised; });
  o->SetActive(true);
  return s;
}

TEST(ModularSingletonTest, TheFirstLiveOneIsKeptAndASecondRemovesItself) {
  auto slot = std::make_shared<Slot>();
  int first = 0, second = 0;
  ModularSingleton* one = Spawn(slot, &first, true);
  EXPECT_EQ(slot->Value().Get(), one);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(one->gameObject()->scene(), Engine::SceneManager::PersistentScene());

  ModularSingleton* two = Spawn(slot, &second);
  EXPECT_TRUE(two->gameObject()->destroyed());
  EXPECT_EQ(second, 0) << "the duplicate is not initialised";
  // The duplicate already counts as destroyed; this frame lets its removal run through, and that
  // must not clear a slot held by another instance.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(slot->Value().Get(), one) << "destroying the duplicate leaves the slot";

  Engine::Destroy(one->gameObject());
  Engine::Player::Current().RunFrame();
  EXPECT_FALSE(slot->Value().IsSet()) << "the instance clears the slot when destroyed";
  // The counter stayed 0 through the duplicate, so 1 here shows that a new instance could claim
  // the cleared slot.
  Spawn(slot, &second);
  EXPECT_EQ(second, 1);
}

// Content authors the initialise calls: the first singleton shows its panel,
// a duplicate never does.
TEST(ModularSingletonTest, AuthoredInitialiseCallsRunOnlyForTheKeptInstance) {
  const std::string slotType = "Tarnwick.SceneManagement.Runtime.ConstantValueSource`1[[" +
                               Engine::TypeOf<Engine::Ref<Engine::Component>>().fullName + "]]";
  auto build = [&](const char* name) {
    const nlohmann::json object = {
        {"id", 1},
        {"name", name},
        {"children", {{{"id", 2}, {"name", "panel"}, {"active", false}}}},
        {"components",
         {{{"type", "Tarnwick.Components.Runtime.ModularSingleton"},
           {"fields",
            {{"_identifier", {{"type", slotType}, {"fields", nlohmann::json::object()}}},
             {"_onInitialize",
              {{"calls", {{{"target", {{"ref", 2}}}, {"method", "SetActive"}, {"argument", true}}}}}}}}}}}};
    return Engine::Content::Build(Engine::Content::ParseObject(object, name), nullptr,
                                  Engine::SceneManager::GetActiveScene());
  };
  Engine::SceneObject* first = build("first");
  auto* singleton = first->GetComponent<ModularSingleton>();
  ASSERT_NE(singleton, nullptr);
  EXPECT_TRUE(first->transform()->GetChild(0)->gameObject()->activeSelf()) << "the authored call ran";

  // A second one sharing the first's slot removes itself before its calls run.
  auto* o = Engine::SceneObject::Create("second");
  o->SetActive(false);
  auto* panel = Engine::SceneObject::Create("panel");
  panel->SetActive(false);
  auto* second = o->AddComponent<ModularSingleton>();
  // Both components now hold the same slot, which the first one has already filled.
  second->_identifier = singleton->_identifier;
  second->_onInitialize.calls.push_back({Engine::Ref<Engine::Object>(panel), "SetActive", Engine::Value(true)});
  o->SetActive(true);
  EXPECT_TRUE(o->destroyed());
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
