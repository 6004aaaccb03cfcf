/*
 * Builds a small hierarchy of holders and checks that collecting them yields a map with one entry
 * per bone, skips inactive objects and reports a duplicate as an error.
 */
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "gameplay/hero/gun_holder.hpp"

namespace Game::Scripts::Runtime::Hero {
namespace {

using Engine::HumanBodyBones;

GunHolder* Holder(Engine::Transform* parent, const char* name, HumanBodyBones bone) {
  auto* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent, false);
  auto* holder = o->AddComponent<GunHolder>();
  holder->_bone = bone;
  return holder;
}

TEST(GunHolder, CollectsOneHolderPerBoneFromActiveObjects) {
  Engine::LogCapture log;
  auto* hand = Engine::SceneObject::Create("Hand");
  GunHolder* right = Holder(hand->transform(), "Right", HumanBodyBones::RightHand);
  // Left is nested under Right, so the search has to go deeper than the direct children.
  GunHolder* left = Holder(right->transform(), "Left", HumanBodyBones::LeftHand);
  Holder(hand->transform(), "RightAgain", HumanBodyBones::RightHand);
  Holder(hand->transform(), "Hidden", HumanBodyBones::Chest)->gameObject()->SetActive(false);

  const GunHolder::Holders holders = GunHolder::CollectHolders(*hand);
  ASSERT_EQ(holders.size(), 2u);
  EXPECT_EQ(holders.at(HumanBodyBones::RightHand).Get(), right) << "the first in hierarchy order";
  EXPECT_EQ(holders.at(HumanBodyBones::LeftHand).Get(), left);
  EXPECT_TRUE(log.Contains("RightHand", Engine::LogLevel::Error));
  // Only the second right-hand holder is reported. The hidden chest holder is passed over without
  // an error and adds no entry.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(static_cast<Engine::Transform*>(*right), right->transform());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero
