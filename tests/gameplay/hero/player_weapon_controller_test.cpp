/*
 * Drives the weapon controller through taps on a wall in front of the hero and checks the ropes,
 * the clip text and the hand that result. A rope takes two shots: the first leaves it held by the
 * gun, the second ties it to another place. Held and tied ropes both stand in ActiveRopes, oldest
 * first, and each takes one from a clip of five. Weapon and hand changes come in through the
 * save's equipped values, and the controller answers within the SetValue call. Except for the
 * creation test, the tests start from a rig that has already run one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/world.hpp"
#include "platform/services/call_record.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Ropes::Rope;

// Points of the wall 10 ahead, in view of the portrait screen (about 3 to
// each side, 5.5 up and down), spread so that no two shots hit one place.
Vector3 WallPoint(int i) { return Vector3(-2.4f + 0.8f * static_cast<float>(i % 7), -3.f + 2.f * (i / 7), 9.5f); }

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = BuildHero();
    Frames(1);
    PlayerWeaponController::ShootRequested.Add([this] { ++requested; });
  }
  // A tap on the wall point; the number of shots so far picks the point.
  void ShootWall() { Tap(hero.ScreenPointOf(WallPoint(shots++))); }

  HeroRig hero;
  // Index of the next wall point, raised on every ShootWall even when the shot is blocked, so no
  // place is tapped twice. Seven points make a row: index 7 gives x = -2.4 and y = -3 + 2 * 1 =
  // -1.
  int shots = 0;
  // Counts ShootRequested since the end of SetUp; it is not reset within a test, so compare
  // differences when a test shoots in several rounds.
  int requested = 0;
};

TEST_F(ControllerTest, TheClipCountsDownAndTheSixthRopeDestroysTheOldest) {
  EXPECT_EQ(hero.ClipText(), "5");
  std::vector<std::string> clips;
  // The text is read after each of the two shots of a rope, so each number shows up twice: the
  // first shot takes from the clip, the tying shot does not.
  for (int rope = 0; rope < 5; ++rope) {
    ShootWall();
    clips.push_back(hero.ClipText());
    ShootWall();
    clips.push_back(hero.ClipText());
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"4", "4", "3", "3", "2", "2", "1", "1", "0", "0"}));
  ASSERT_EQ(hero.controller->ActiveRopes().size(), 5u);
  // Plain pointers are copied out because the controller's list shifts when the oldest rope drops
  // out, and the checks below need the former order.
  std::vector<Rope*> ropes;
  for (const auto& r : hero.controller->ActiveRopes()) ropes.push_back(r.Get());
  for (Rope* rope : ropes) EXPECT_TRUE(rope->IsFiniteConnection());
  EXPECT_EQ(requested, 10);

  ShootWall();  // the sixth rope's first shot
  // Still 0 and not below: the oldest rope gives its place to the sixth, so five ropes are out of
  // five.
  EXPECT_EQ(hero.ClipText(), "0");
  ASSERT_EQ(hero.controller->ActiveRopes().size(), 5u);
  EXPECT_EQ(ropes[0]->CurrentConnection(), nullptr) << "the oldest was destroyed";
  EXPECT_EQ(hero.controller->ActiveRopes()[0].Get(), ropes[1]) << "the rest keep their order";
  Rope* sixth = hero.controller->ActiveRopes()[4].Get();
  EXPECT_EQ(sixth, hero.controller->CurrentGun()->CurrentRope());
  // One shot so far, so the rope still hangs on the gun and counts as active without being finite.
  EXPECT_FALSE(sixth->IsFiniteConnection());
}

TEST_F(ControllerTest, ARopeEndedElsewhereGivesItsPlaceBack) {
  for (int i = 0; i < 6; ++i) ShootWall();  // three tied ropes
  // Six shots tie three ropes, and 5 - 3 = 2.
  EXPECT_EQ(hero.ClipText(), "2");
  Rope* first = hero.controller->ActiveRopes()[0].Get();
  Rope* second = hero.controller->ActiveRopes()[1].Get();
  Rope* third = hero.controller->ActiveRopes()[2].Get();
  second->DestroyConnectionAndReturnToPool();  // a prop or a boss ends it
  // The controller did not end this rope itself, so it has to learn of the end from the rope; a
  // stale list would leave the text at 2.
  EXPECT_EQ(hero.ClipText(), "3");
  ASSERT_EQ(hero.controller->ActiveRopes().size(), 2u);
  EXPECT_EQ(hero.controller->ActiveRopes()[0].Get(), first);
  EXPECT_EQ(hero.controller->ActiveRopes()[1].Get(), third);

  hero.controller->DestoryActiveConnections();
  EXPECT_TRUE(hero.controller->ActiveRopes().empty());
  EXPECT_EQ(hero.ClipText(), "5");
  EXPECT_EQ(first->CurrentConnection(), nullptr);
}

TEST_F(ControllerTest, AMissDoesNothing) {
  // Emptied first so that the haptics counts below cover the taps of this test alone.
  Platform::Services::CallRecord::Clear();
  Engine::Animator* animator = hero.controller->CurrentHand()->_animator.Get();
  // Far to the side the ray passes the wall.
  hero.wall->transform()->SetPosition(Vector3(100.f, 0.f, 10.f));
  // The same screen point is tapped three times in this test and only the wall moves, so the
  // outcome hangs on the ray alone.
  Tap(Vector2(540.f, 960.f));
  EXPECT_TRUE(hero.controller->ActiveRopes().empty());
  // A miss must not leave a rope in the gun, or the next hit would be taken as that rope's second
  // shot.
  EXPECT_EQ(hero.controller->CurrentGun()->CurrentRope(), nullptr);
  EXPECT_EQ(requested, 0);
  EXPECT_FALSE(animator->GetBool("Shoot")) << "no shoot animation";
  EXPECT_EQ(Platform::Services::CallRecord::Count("Haptics", "Play"), 0u);

  // Beyond the cast's length: a miss too.
  hero.wall->transform()->SetPosition(Vector3(0.f, 0.f, 30.f));
  Tap(Vector2(540.f, 960.f));
  EXPECT_EQ(requested, 0);

  // With the wall back in place the same tap hits, which shows that the two misses came from the
  // wall's position and not from a dead input.
  hero.wall->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
  Tap(Vector2(540.f, 960.f));
  EXPECT_EQ(requested, 1);
  EXPECT_TRUE(animator->GetBool("Shoot"));
  const auto haptics = Platform::Services::CallRecord::Calls("Haptics", "Play");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0].args["preset"], "LightImpact");
}

TEST_F(ControllerTest, TheGatesBlockShots) {
  // A shot needs canShoot on and lockShoot off; the four rows cover every pairing of the two
  // flags.
  const struct {
    const char* name;
    bool canShoot, lockShoot, shoots;
  } cases[] = {{"ready", true, false, true},
               {"carried", false, false, false},
               {"locked", true, true, false},
               {"both", false, true, false}};
  for (const auto& c : cases) {
    // The first row leaves a held rope behind. Without clearing it, the later rows would not start
    // from an empty list and their expected count of 0 would fail.
    hero.controller->DestoryActiveConnections();
    hero.controller->DestroyCurrentConnectionIfPresented();
    hero.controller->SetCanShoot(c.canShoot);
    hero.controller->SetLockShoot(c.lockShoot);
    const int before = requested;
    ShootWall();
    EXPECT_EQ(requested - before, c.shoots ? 1 : 0) << c.name;
    EXPECT_EQ(hero.controller->ActiveRopes().size(), c.shoots ? 1u : 0u) << c.name;
  }
}

TEST_F(ControllerTest, AWeaponChangeKeepsTheTiedRopesAndEndsTheHeldOne) {
  for (int i = 0; i < 5; ++i) ShootWall();  // two tied, one held
  GunComponent* oldGun = hero.controller->CurrentGun();
  Rope* held = oldGun->CurrentRope();
  ASSERT_NE(held, nullptr);
  // The held rope is the third entry, so the first two are the tied ones.
  std::vector<Rope*> tied = {hero.controller->ActiveRopes()[0].Get(), hero.controller->ActiveRopes()[1].Get()};

  Items::WeaponItem* other = MakeWeaponItem("other_gun", WeaponPrefab(hero.skin, hero.pool, "OtherGun"));
  hero.save->Equipped().Weapon->SetValue(other);
  // The held rope hangs on the old gun, which is about to be destroyed, so it cannot outlive the
  // change; tied ropes no longer need the gun.
  EXPECT_EQ(held->CurrentConnection(), nullptr) << "the held rope ended first";
  for (Rope* rope : tied) EXPECT_TRUE(rope->IsFiniteConnection());
  ASSERT_EQ(hero.controller->ActiveRopes().size(), 2u);
  EXPECT_TRUE(oldGun->destroyed());
  GunComponent* newGun = hero.controller->CurrentGun();
  ASSERT_NE(newGun, nullptr);
  EXPECT_EQ(newGun->gameObject()->name(), "OtherGun(Clone)");
  // Two tied ropes carry over to the new gun's count: 5 - 2 = 3.
  EXPECT_EQ(hero.ClipText(), "3");

  ShootWall();
  EXPECT_EQ(newGun->CurrentRope()->CurrentConnection()->A.OriginalPoint.Agent(), newGun) << "the new gun shoots";
}

TEST_F(ControllerTest, AHandChangeEndsTheHeldRopeBeforeTheOldHandGoes) {
  ShootWall();
  HandItemComponent* oldHand = hero.controller->CurrentHand();
  HandItemComponent* oldAlternative = hero.controller->CurrentAlternativeHand();
  Rope* held = hero.controller->CurrentGun()->CurrentRope();
  ASSERT_NE(held, nullptr);
  std::vector<std::string> log;
  // Notes the old hand's state at the very moment the rope ends, since checking afterwards could
  // not tell which of the two went first.
  held->ConnectionDestroyed.Add([&](Rope&) {
    log.push_back(std::string("untied, old hand ") + (oldHand->destroyed() ? "gone" : "there"));
  });

  Items::HandItem* other = MakeHandItem("other_hand", HandPrefab("OtherHand", {Engine::HumanBodyBones::RightHand}));
  hero.save->Equipped().Hand->SetValue(other);
  // A single entry also shows that the event was raised once.
  EXPECT_EQ(log, (std::vector<std::string>{"untied, old hand there"}));
  EXPECT_TRUE(hero.controller->ActiveRopes().empty());
  EXPECT_TRUE(oldHand->destroyed());
  EXPECT_TRUE(oldAlternative->destroyed());
  EXPECT_EQ(hero.controller->CurrentAlternativeHand(), nullptr) << "the new hand item has no alternative";
  HandItemComponent* hand = hero.controller->CurrentHand();
  EXPECT_EQ(hand->gameObject()->name(), "OtherHand(Clone)");
  ASSERT_NE(hand->CurrentGun(), nullptr) << "the equipped weapon on the new hand";
  EXPECT_EQ(hero.ClipText(), "5");
}

TEST_F(ControllerTest, AWeaponWithoutAGunThrowsAndLeavesNoModel) {
  auto* o = Engine::SceneObject::Create("Stick");
  o->SetActive(false);
  o->AddComponent<WeaponItemComponent>();
  Items::WeaponItem* stick = MakeWeaponItem("stick", PrefabOfInactive(o));
  GunComponent* gun = hero.controller->CurrentGun();
  // Caught by hand instead of with a throw macro because the message is checked too.
  try {
    hero.controller->SetWeapon(stick);
    FAIL() << "no throw";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("stick"), std::string::npos) << "the message names the item";
  }
  Frames(1);
  for (const auto& object : Engine::World::Get().objects())
    EXPECT_NE(object->name(), "Stick(Clone)") << "the model spawned before the throw is gone";
  EXPECT_EQ(hero.controller->CurrentGun(), gun) << "the hand keeps its gun";

  // Equipped from the shop: the save's change goes through, the fault is logged.
  Engine::LogCapture log;
  // The same fault by the other route: SetValue returns normally and the exception ends up in the
  // log, so the save names the stick while the hand still holds the former gun.
  hero.save->Equipped().Weapon->SetValue(stick);
  EXPECT_EQ(hero.save->Equipped().Weapon->Value(), stick);
  EXPECT_TRUE(log.Contains("stick", Engine::LogLevel::Exception));
  EXPECT_EQ(hero.controller->CurrentGun(), gun);
}

TEST_F(ControllerTest, TheHandWalksWhileTheHeroMoves) {
  HandItemComponent* hand = hero.controller->CurrentHand();
  EXPECT_EQ(hand->WalkingSpeed(), 0.f);
  const struct {
    float step;
    float speed;
  } cases[] = {{0.5f, 1.f}, {0.005f, 0.f}, {0.02f, 1.f}, {0.f, 0.f}};
  // The expected speed flips on every row, so a value left over from the previous row would fail.
  // The limit lies between 0.005 and 0.02 moved in a frame.
  for (const auto& c : cases) {
    hero.player->TargetPosition = hero.object->transform()->position() + Vector3(c.step, 0.f, 0.f);
    hero.player->UpdateTranslation();  // onto the target now; the frame measures the move
    Frames(1);
    EXPECT_EQ(hand->WalkingSpeed(), c.speed) << "moved " << c.step;
  }
}

TEST_F(ControllerTest, TheRecoilEndShowsThePreviewOnlyWhileShooting) {
  hero.skin->_alwaysShowAnchorPoint = true;
  GunComponent* gun = hero.controller->CurrentGun();
  // Takes away a preview that may already be there, so that the null check below speaks for the
  // recoil event alone.
  gun->DestroyPrespawnedAnchorPoint();
  HandAnimationEvents* events = hero.controller->CurrentHand()->AnimationEvents();
  hero.controller->SetLockShoot(true);
  events->OnRecoilEnded();
  EXPECT_EQ(gun->PreviewAnchor(), nullptr);
  hero.controller->SetLockShoot(false);
  events->OnRecoilEnded();
  EXPECT_NE(gun->PreviewAnchor(), nullptr);
}

// Does without the fixture because the rig has to be altered while it is being built, before the
// controller picks its hand.
TEST(ControllerCreation, AHandLeftInThePrefabMakesWayAndADefaultHandStandsIn) {
  Engine::LogCapture log;
  HeroRig hero = BuildHero({[](HeroRig& r) {
    // An authoring preview of a hand under the holder.
    r.hand->Spawn<HandItemComponent>(r.controller->_handHolder.Get())->gameObject()->SetName("PreviewHand");
    r.save->Equipped().Hand->SetValue(nullptr);  // a save that names no hand
  }});
  // Passes as well when the preview is no longer listed; what must not happen is a listed one that
  // is still alive.
  for (const auto& object : Engine::World::Get().objects())
    if (object->name() == "PreviewHand") {
      EXPECT_TRUE(object->destroyed());
    }
  ASSERT_NE(hero.controller->CurrentHand(), nullptr) << "the default hand";
  EXPECT_NE(hero.controller->CurrentGun(), nullptr);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
