#include "framework/core/modular_singleton.hpp"

#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using Tarnwick::Components::Runtime::ModularSingleton;

namespace {

using Slot = SceneTests::ConstantValueSource<Engine::Ref<Engine::Component>>;

ModularSingleton* Spawn(const std::shared_ptr<Slot>& slot, int* initialised, bool persistent = false) {
  auto* o = Engine::SceneObject::Create("singleton");
  o->SetActive(false);
  auto* s = o->AddComponent<ModularSingleton>();
  s->_identifier = slot;
  s->_persistent = persistent;
  s->_onInitialize.Add([initialised] { ++*initialised; });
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
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(slot->Value().Get(), one) << "destroying the duplicate leaves the slot";

  Engine::Destroy(one->gameObject());
  Engine::Player::Current().RunFrame();
  EXPECT_FALSE(slot->Value().IsSet()) << "the instance clears the slot when destroyed";
  Spawn(slot, &second);
  EXPECT_EQ(second, 1);
}

}  // namespace
