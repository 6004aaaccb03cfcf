/*
 * Builds a small skeleton by hand, lists some of its transforms and checks the pairs, tips and
 * lookup maps that BuildBonesMap derives from that list. Links come from the real hierarchy, but
 * only between transforms that are both listed.
 */
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "gameplay/characters/character_bone_mapping.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

Engine::Transform* Node(const char* name, Engine::Transform* parent) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  if (parent) o->transform()->SetParent(parent, false);
  return o->transform();
}

// Pairs are grouped by parent in list order: hips gives (hips, spine) and (hips, leftLeg), then
// spine gives (spine, head). Tips follow list order too: head, leftLeg, hand.
TEST(CharacterBoneMapping, PairsListedParentsWithListedChildrenAndSkipsARepeatedBone) {
  Engine::LogCapture log;
  Engine::SceneObject* root = Engine::SceneObject::Create("Character");
  Engine::Transform* hips = Node("Hips", root->transform());
  Engine::Transform* spine = Node("Spine", hips);
  Engine::Transform* head = Node("Head", spine);
  Engine::Transform* leftLeg = Node("LeftLeg", hips);
  Engine::Transform* arm = Node("Arm", spine);  // not listed
  Engine::Transform* hand = Node("Hand", arm);
  auto* mapping = root->AddComponent<CharacterBoneMapping>();
  // The list holds two irregular entries: the null is passed over, and the second spine is logged
  // as an error and dropped.
  mapping->_transforms = {hips, spine, nullptr, head, spine, leftLeg, hand};
  mapping->BuildBonesMap();

  ASSERT_EQ(mapping->Bones().size(), 3u);
  EXPECT_EQ(mapping->Bones()[0].First.Get(), hips);
  EXPECT_EQ(mapping->Bones()[0].Second.Get(), spine);
  EXPECT_EQ(mapping->Bones()[1].Second.Get(), leftLeg);
  EXPECT_EQ(mapping->Bones()[2].First.Get(), spine);
  EXPECT_EQ(mapping->Bones()[2].Second.Get(), head);
  ASSERT_EQ(mapping->Tips().size(), 3u);
  EXPECT_EQ(mapping->Tips()[0].Get(), head);
  EXPECT_EQ(mapping->Tips()[1].Get(), leftLeg);
  EXPECT_EQ(mapping->Tips()[2].Get(), hand) << "a bone whose parent is not listed is still a tip";
  EXPECT_EQ(mapping->PrentToChildrenMap().at(hips).size(), 2u);
  EXPECT_EQ(mapping->PrentToChildrenMap().at(spine).size(), 1u) << "the repeated entry adds nothing";
  EXPECT_EQ(mapping->ChildToParentMap().at(head).Get(), spine);
  // The hand's direct parent is the unlisted arm. The search doesn't climb on to spine, so the
  // hand gets no pair and no parent entry.
  EXPECT_EQ(mapping->ChildToParentMap().count(hand), 0u);
  EXPECT_TRUE(log.Contains("Spine is listed twice", Engine::LogLevel::Error));

  // Rebuilding from an empty list must drop the earlier results, so BuildBonesMap replaces its
  // output instead of adding to it.
  mapping->_transforms.clear();
  mapping->BuildBonesMap();
  EXPECT_TRUE(mapping->Bones().empty());
  EXPECT_TRUE(mapping->Tips().empty());
  EXPECT_TRUE(mapping->PrentToChildrenMap().empty());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
