/*
 * Equips a spawned hand with weapons and checks where the gun and its extra parts end up, what
 * becomes of them when the weapon changes or a bone has no holder, and how adaptable data shifts
 * them. The fixture supplies the hand, and Spawn turns a weapon item into loose objects that
 * SetGun then hangs from the hand's holders by bone. Adaptable data has to be given to the hand
 * before SetGun to affect that weapon. The remaining tests cover animator parameters, animation
 * events and the colliders a weapon ignores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "gameplay/hero/transform_adapter.hpp"
#include "tests/gameplay/characters/humanoid.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::HumanBodyBones;
using Engine::Vector3;

// A weapon part whose adapter shifts its child "Mesh".
Engine::Prefab* PartPrefab(const char* name, bool adapterActive = true) {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  // The mesh starts at y = 1, not at the origin, so a shift that is added can be told from one
  // that replaces the position.
  Engine::SceneObject* mesh = ChildObject(o->transform(), "Mesh", Vector3(0.f, 1.f, 0.f));
  Engine::SceneObject* adapterHost = ChildObject(o->transform(), "Adapter");
  adapterHost->AddComponent<TransformAdapter>()->_changeObjects = {mesh->transform()};
  // Deactivating only the adapter's own object leaves the part and its mesh active, which isolates
  // the case of an adapter that must do nothing.
  adapterHost->SetActive(adapterActive);
  return PrefabOfInactive(o);
}

// Keeps the loose pieces of one weapon together in the form SetGun takes them: the gun, and each
// extra part paired with its bone.
struct Weapon {
  GunComponent* gun = nullptr;
  std::vector<WeaponItemComponent::WeaponPart> parts;
};

// The hand has holders for the right hand, the left hand and the chest. The spine has none, and
// the failure tests depend on that.
class HandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartTweenEngines();
    skin = Ropes::Test::Skin();
    pool = RopePool(skin);
    handItem = MakeHandItem(
        "hand", HandPrefab("Hand", {HumanBodyBones::RightHand, HumanBodyBones::LeftHand, HumanBodyBones::Chest}));
    hand = handItem->Spawn<HandItemComponent>(nullptr);
  }

  // The weapon model and its extra parts, as the weapon controller spawns them.
  static Weapon Spawn(Items::WeaponItem* item) {
    Weapon w;
    WeaponItemComponent* model = item->Spawn<WeaponItemComponent>(nullptr);
    w.gun = model->GetComponent<GunComponent>();
    for (const Items::TemplateHolder& part : item->AdditionalParts()) {
      Engine::SceneObject* made = Engine::Instantiate(part.Template.Get());
      // Position and scale are deliberately off, so the checks for a zero position and unit scale
      // fail unless SetGun resets each part.
      made->transform()->SetPosition(Vector3(7.f, 7.f, 7.f));
      made->transform()->SetLocalScale(Vector3(3.f));
      w.parts.push_back({made->transform(), part.Bone});
    }
    return w;
  }
  // The order matters to the tests: index 0 is the scope for the left hand and index 1 the strap
  // for the chest.
  Items::WeaponItem* WeaponWithParts(const char* id) {
    auto* item = MakeWeaponItem(id, WeaponPrefab(skin, pool));
    item->_additionalParts = {{PartPrefab("Scope"), HumanBodyBones::LeftHand}, {PartPrefab("Strap"), HumanBodyBones::Chest}};
    return item;
  }

  Ropes::RopeSkin* skin = nullptr;
  Tarnwick::Pooling::Runtime::UniversalPoolObject* pool = nullptr;
  Items::HandItem* handItem = nullptr;
  HandItemComponent* hand = nullptr;
};

TEST_F(HandTest, TheGunAndEachPartHangAtTheirBonesHolders) {
  Items::WeaponItem* item = WeaponWithParts("gun");
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  item->_handAnimatorContorller = controller;
  Weapon w = Spawn(item);
  hand->SetGun(*w.gun, w.parts);

  EXPECT_EQ(hand->CurrentGun(), w.gun);
  EXPECT_EQ(w.gun->transform()->parent(), hand->GetGunHolder(HumanBodyBones::RightHand));
  EXPECT_EQ(w.parts[0].Part->parent(), hand->GetGunHolder(HumanBodyBones::LeftHand));
  EXPECT_EQ(w.parts[1].Part->parent(), hand->GetGunHolder(HumanBodyBones::Chest));
  for (const auto& part : w.parts) {
    EXPECT_EQ(part.Part->localPosition(), Vector3(0.f));
    EXPECT_EQ(part.Part->localScale(), Vector3(1.f));
    EXPECT_EQ(part.Part->localRotation(), Engine::Math::Identity());
  }
  // The gun counts as a weapon part itself, so one gun and two extra parts make three.
  EXPECT_EQ(hand->WeaponParts().size(), 3u);
  EXPECT_EQ(hand->_animator->runtimeAnimatorController(), controller);

  // A weapon without a hand controller keeps the hand's.
  Weapon plain = Spawn(MakeWeaponItem("plain", WeaponPrefab(skin, pool)));
  // The plain weapon brings no controller of its own, so the one set by the previous weapon must
  // still be in place.
  hand->SetGun(*plain.gun, plain.parts);
  EXPECT_EQ(hand->_animator->runtimeAnimatorController(), controller);
}

TEST_F(HandTest, ANewGunDestroysTheOldGunAndAllItsParts) {
  Weapon first = Spawn(WeaponWithParts("first"));
  hand->SetGun(*first.gun, first.parts);
  // Both weapons use the same bones and part names, so the hand has to track the actual objects.
  // Matching by bone or kind could spare an old part or destroy a new one.
  Weapon second = Spawn(WeaponWithParts("second"));  // the same kinds of parts
  hand->SetGun(*second.gun, second.parts);
  EXPECT_TRUE(first.gun->destroyed());
  for (const auto& part : first.parts) EXPECT_FALSE(part.Part) << "gone, though the new weapon has one too";
  for (const auto& part : second.parts) EXPECT_TRUE(part.Part);
  EXPECT_EQ(hand->WeaponParts().size(), 3u);

  // Clearing takes the gun as well as the extra parts, and the hand's list is empty afterwards.
  hand->ClearWeaponParts();
  EXPECT_TRUE(second.gun->destroyed());
  EXPECT_TRUE(hand->WeaponParts().empty());
}

TEST_F(HandTest, AdaptableDataShiftOnlyPartsAtTheirBonesOncePerEntry) {
  Items::TransformAdaptableBoneData move;
  move.Bone = HumanBodyBones::LeftHand;
  // The flags are combined bit by bit, and only the flagged kinds of shift are applied. Scale is
  // left out here although a value is set.
  move.AdaptableTypes = Items::TransformAdaptableData::ShiftPositionType | Items::TransformAdaptableData::ShiftRotationType;
  move.ShiftPosition = Vector3(1.f, 0.f, 0.f);
  move.ShiftRotation = Vector3(0.f, 90.f, 0.f);
  move.ShiftScale = Vector3(5.f);  // not flagged: not applied
  Items::TransformAdaptableBoneData grow;
  grow.Bone = HumanBodyBones::Chest;
  grow.AdaptableTypes = Items::TransformAdaptableData::ShiftScaleType;
  grow.ShiftScale = Vector3(0.5f);
  // The data is stored on the hand and applied when a weapon is hung. The repeated entry is kept,
  // not merged with the first.
  hand->SetAdaptableTransforms({move, grow, grow});

  Items::WeaponItem* item = WeaponWithParts("gun");
  // This part uses the left hand like the scope, so the move entry matches its bone; only its
  // inactive adapter keeps it unshifted.
  item->_additionalParts.push_back({PartPrefab("Sleeping", false), HumanBodyBones::LeftHand});
  Weapon w = Spawn(item);
  hand->SetGun(*w.gun, w.parts);
  auto mesh = [](const WeaponItemComponent::WeaponPart& p) { return p.Part->Find("Mesh"); };
  // The shift is added to the authored position: (0, 1, 0) + (1, 0, 0) = (1, 1, 0).
  EXPECT_TRUE(Near(mesh(w.parts[0])->localPosition(), Vector3(1.f, 1.f, 0.f), 1e-6f));
  EXPECT_NEAR(mesh(w.parts[0])->localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(mesh(w.parts[0])->localScale(), Vector3(1.f));
  // Scale is added too, once per entry: 1 + 0.5 + 0.5 = 2. Multiplying would give 0.25.
  EXPECT_EQ(mesh(w.parts[1])->localScale(), Vector3(2.f)) << "two entries for the chest: shifted twice";
  EXPECT_EQ(mesh(w.parts[1])->localPosition(), Vector3(0.f, 1.f, 0.f));
  EXPECT_EQ(mesh(w.parts[2])->localPosition(), Vector3(0.f, 1.f, 0.f)) << "an inactive adapter does nothing";

  // An empty list replaces the earlier entries, and the next weapon hangs unshifted.
  hand->SetAdaptableTransforms({});
  Weapon again = Spawn(WeaponWithParts("again"));
  hand->SetGun(*again.gun, again.parts);
  EXPECT_EQ(mesh(again.parts[0])->localPosition(), Vector3(0.f, 1.f, 0.f)) << "no data: no shift";
}

TEST_F(HandTest, ABoneWithoutAHolderThrowsAndLeavesNothingLoose) {
  EXPECT_THROW(
      {
        try {
          hand->GetGunHolder(HumanBodyBones::Spine);
        } catch (const Engine::InvalidOperationError& e) {
          // The message has to name the missing bone. The exception is then thrown again, so that
          // EXPECT_THROW around the block still sees it.
          EXPECT_NE(std::string(e.what()).find("Spine"), std::string::npos);
          throw;
        }
      },
      Engine::InvalidOperationError);

  Items::WeaponItem* item = WeaponWithParts("gun");
  // The part without a holder goes first, so the failure comes before the scope and strap are
  // hung. They must be destroyed with it rather than stay in the scene with no owner.
  item->_additionalParts.insert(item->_additionalParts.begin(), {PartPrefab("Belt"), HumanBodyBones::Spine});
  Weapon w = Spawn(item);
  EXPECT_THROW(hand->SetGun(*w.gun, w.parts), Engine::InvalidOperationError);
  for (const auto& part : w.parts) EXPECT_FALSE(part.Part) << "parts not hung are destroyed";
  EXPECT_FALSE(w.gun->destroyed()) << "the gun hung and stays with the hand";

  // Here the gun itself asks for the missing bone. It never reaches a holder, so it is destroyed,
  // unlike the gun above.
  Weapon onSpine = Spawn(MakeWeaponItem("spine", WeaponPrefab(skin, pool), HumanBodyBones::Spine));
  EXPECT_THROW(hand->SetGun(*onSpine.gun, onSpine.parts), Engine::InvalidOperationError);
  EXPECT_TRUE(onSpine.gun->destroyed());

  // The gun's bone comes from its weapon item, so a gun without one cannot be placed and is
  // refused.
  auto* loose = Engine::SceneObject::Create("LooseGun")->AddComponent<GunComponent>();
  EXPECT_THROW(hand->SetGun(*loose, {}), Engine::InvalidOperationError) << "a gun of no weapon item";
}

TEST_F(HandTest, AnimatorParameters) {
  Engine::Animator* animator = hand->_animator.Get();
  const struct {
    float given, stored;
  } speeds[] = {{2.f, 1.f}, {0.4f, 0.4f}, {-3.f, 0.f}};
  // The speed is clamped to the range 0 to 1: 2 becomes 1, -3 becomes 0, and 0.4 passes unchanged.
  // The getter and the animator must agree on the clamped value.
  for (const auto& s : speeds) {
    hand->SetWalkingSpeed(s.given);
    EXPECT_EQ(hand->WalkingSpeed(), s.stored);
    EXPECT_EQ(animator->GetFloat("Speed"), s.stored);
  }
  hand->PlayShootAnimation();
  EXPECT_TRUE(animator->GetBool("Shoot"));
  EXPECT_FALSE(animator->GetBool("Grab"));
  hand->PlayGrabAnimation();
  EXPECT_TRUE(animator->GetBool("Grab"));
  hand->SetJumpState(true);
  EXPECT_TRUE(animator->GetBool("Jump"));
  hand->SetJumpState(false);
  EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(HandTest, AHandWithoutAnimationEventsGetsThem) {
  HandAnimationEvents* events = hand->AnimationEvents();
  ASSERT_NE(events, nullptr);
  // The component is added to the animator's object, which need not be the object of the hand
  // component.
  EXPECT_EQ(events->gameObject(), hand->_animator->gameObject());
  int shots = 0, recoils = 0;
  hand->Shooted().Add([&] { ++shots; });
  hand->RecoilEnded().Add([&] { ++recoils; });
  // The callbacks are called directly in place of a playing animation. One shot and two recoil
  // ends show that each reaches only its own event.
  events->OnShoot();
  events->OnRecoilEnded();
  events->OnRecoilEnded();
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(recoils, 2);
}

TEST_F(HandTest, AWeaponIgnoresItsCharacterOwnersBodyOnly) {
  auto* group = Engine::SceneObject::Create("Blade");
  // The object stays inactive until the collider, weapon and ignore group are all present, so they
  // wake together and can find one another.
  group->SetActive(false);
  group->AddComponent<Engine::BoxCollider>();
  auto* weapon = group->AddComponent<WeaponItemComponent>();
  group->AddComponent<Characters::CollidersIgnoreGroup>();
  group->SetActive(true);
  Characters::Testing::Humanoid enemy = Characters::Testing::BuildHumanoid();
  Frames(1);
  weapon->Init(enemy.damagable);
  EXPECT_EQ(weapon->Damagable(), enemy.damagable);
  // The ignored colliders are those of the owner passed to Init, so the count depends on the rig
  // that BuildHumanoid makes.
  EXPECT_EQ(weapon->IgnoreGroup()->IgnoredColliders().size(), 15u) << "every collider of the physics rig";

  // This weapon has no ignore group, and Init must accept that and still store the owner.
  auto* other = Engine::SceneObject::Create("Other")->AddComponent<WeaponItemComponent>();
  other->Init(enemy.damagable);
  EXPECT_EQ(other->Damagable(), enemy.damagable) << "without a group only the owner is kept";
  Engine::Destroy(enemy.root);
  // The owner goes with its root during the frame. The weapon is not told, so Damagable() has to
  // notice by itself that its target no longer exists.
  Frames(1);
  EXPECT_EQ(other->Damagable(), nullptr) << "an owner that is gone reads as none";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
