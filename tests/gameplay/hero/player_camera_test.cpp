/*
 * Checks the hero's camera: dragging the view, aiming the hand, looking at the killer, turning
 * toward enemies and binding a virtual camera. Each test starts from a hero built with the offset
 * and adaptive cameras on, injects pointer input or changes the fight state, and then runs frames
 * of a sixtieth of a second. Angles are read straight after a step, while node rotations are given
 * enough frames to ease into place.
 */
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "engine/virtual_camera.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::PointerInjector;

constexpr float kSixtieth = 1.f / 60.f;

// Sets the frame length on the current player before running, so the expected angles can be worked
// out from 1/60 s.
void Frame60(int n = 1) {
  Engine::Player::Current().settings().frameDelta = kSixtieth;
  Engine::Player::Current().RunFrames(n);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = BuildHero({[](HeroRig& r) {
      r.view->_useOffsetCamera = true;
      r.view->_useAdaptiveCamera = true;
    }});
    Frame60();
  }
  HeroRig hero;
  const Vector2 centre{540.f, 960.f};
};

// The angle grows by pixels moved x 1/60 x 5 and is clamped to 25 degrees either way. Only the
// movement since the last frame counts.
TEST_F(CameraTest, DragTurnsTheOffsetAxesWithinTheirRange) {
  hero.view->OnActorActivated();
  PointerInjector::Press(centre);
  Frame60();
  PointerInjector::MoveTo(centre + Vector2(100.f, 0.f));
  Frame60();
  EXPECT_NEAR(hero.view->YAxis().currentAngle, 100.f * kSixtieth * 5.f, 1e-4f) << "8.33 degrees of yaw";
  EXPECT_EQ(hero.view->XAxis().currentAngle, 0.f);
  // Only y has changed since the last frame: 30 x 1/60 x 5 = 2.5 degrees, with the sign turned for
  // pitch.
  PointerInjector::MoveTo(centre + Vector2(100.f, 30.f));
  Frame60();
  EXPECT_NEAR(hero.view->XAxis().currentAngle, -2.5f, 1e-4f) << "dragging up lowers the pitch";
  // From (640, 990) this moves 400 right and 660 down: yaw would reach 8.33 + 33.3 = 41.7 and
  // pitch -2.5 + 55 = 52.5, so both stop at 25.
  PointerInjector::MoveTo(Vector2(1040.f, 330.f));  // the finger stays on the screen
  Frame60();
  EXPECT_EQ(hero.view->YAxis().currentAngle, 25.f);
  EXPECT_EQ(hero.view->XAxis().currentAngle, 25.f);
  PointerInjector::MoveTo(Vector2(40.f, 1900.f));
  Frame60();
  EXPECT_EQ(hero.view->YAxis().currentAngle, -25.f);
  EXPECT_EQ(hero.view->XAxis().currentAngle, -25.f);
  PointerInjector::Release();
  Frame60(60);
  // The nodes have eased onto the angles about their axes.
  EXPECT_LT(Engine::Math::Angle(hero.yAxis->localRotation(), Engine::Math::AngleAxis(-25.f, Vector3(0.f, 1.f, 0.f))), 0.1f);
  EXPECT_LT(Engine::Math::Angle(hero.xAxis->localRotation(), Engine::Math::AngleAxis(-25.f, Vector3(1.f, 0.f, 0.f))), 0.1f);

  hero.view->OnActorDeactivated();
  EXPECT_EQ(hero.view->YAxis().currentAngle, 0.f) << "reset at once";
  Frame60();
  EXPECT_GT(Engine::Math::Angle(hero.yAxis->localRotation(), Engine::Math::Identity()), 1.f) << "the node eases back";
  Frame60(60);
  EXPECT_LT(Engine::Math::Angle(hero.yAxis->localRotation(), Engine::Math::Identity()), 0.1f);
}

TEST_F(CameraTest, OutsideAFightingSectionDragsLeaveTheAngles) {
  PointerInjector::Press(centre);
  Frame60();
  PointerInjector::MoveTo(centre + Vector2(100.f, 0.f));
  Frame60();
  EXPECT_EQ(hero.view->YAxis().currentAngle, 0.f);

  // With the offset camera switched off the angles move but the nodes stay.
  hero.view->_useOffsetCamera = false;
  hero.view->OnActorActivated();
  // The finger has been down since before the activation. Only the second 100 pixels count; had
  // the ignored drag been stored up, the yaw would be 16.67. Holding still for the remaining
  // frames adds nothing.
  PointerInjector::MoveTo(centre + Vector2(200.f, 0.f));
  Frame60(30);
  EXPECT_NEAR(hero.view->YAxis().currentAngle, 8.333f, 1e-3f);
  EXPECT_EQ(hero.yAxis->localRotation(), Engine::Math::Identity());
}

TEST_F(CameraTest, TheHandAimsAtTheTouchOrTheScreenCentre) {
  Engine::Transform* aiming = hero.controller->CurrentHand()->AimingAxis();
  ASSERT_NE(aiming, nullptr);
  const Vector2 corner(900.f, 1700.f);
  const Vector3 toCorner = hero.camera->ScreenPointToRay(Vector3(corner, 0.f)).direction;
  PointerInjector::Press(corner);
  // Five seconds of frames, because the hand eases toward the aim direction instead of taking it
  // at once.
  Frame60(300);
  EXPECT_TRUE(Near(aiming->forward(), toCorner, 1e-3f)) << "while the finger is down";
  EXPECT_TRUE(Near(hero.view->AimRay().direction, toCorner, 1e-5f));
  PointerInjector::Release();
  Frame60(300);
  EXPECT_TRUE(Near(aiming->forward(), hero.camera->transform()->forward(), 1e-3f)) << "the screen centre";
}

TEST_F(CameraTest, TheLookAtNodeGoesToTheKillerWhileHeIsThere) {
  Characters::Team* team = Engine::Asset::CreateInstance<Characters::Team>();
  // A hero without a team refuses hits, so he gets one, and the dealer gets a different one.
  hero.player->_team = team;
  auto* killer = Engine::SceneObject::Create("Killer");
  killer->transform()->SetPosition(Vector3(4.f, 1.f, 6.f));
  // A second Player does not replace the live hero; here it only lends its team and position.
  auto* dealer = killer->AddComponent<Player>();  // any damagable with a team will do
  dealer->_team = Engine::Asset::CreateInstance<Characters::Team>();
  const Vector3 rest = hero.lookAt->position();

  hero.player->TakeDamage(Characters::Damage(1000.f, false, Vector3(0.f), dealer, false));
  ASSERT_TRUE(hero.player->Dead());
  Frame60();
  EXPECT_TRUE(Near(hero.lookAt->position(), Vector3(4.f, 1.f, 6.f), 1e-5f));
  Engine::Destroy(killer);
  Frame60();
  EXPECT_TRUE(Near(hero.lookAt->position(), rest, 1e-5f)) << "a killer that is gone reads as none";

  hero.player->Revive();
  hero.player->TakeDamage(Characters::Damage::Infinity());
  EXPECT_FALSE(hero.player->Dead()) << "no dealer: refused";
}

TEST_F(CameraTest, ThePivotTurnsTowardTheEnemiesWhileTheSectionFights) {
  // The bounds' centre is as far to the side as ahead, so facing it from the origin is a yaw of 45
  // degrees. The bounds alone must not turn the pivot; that waits for OnActorActivated.
  SectionEnemiesBounds::Set(Engine::Bounds{Vector3(10.f, 0.f, 10.f), Vector3(1.f)});
  Frame60(120);
  EXPECT_LT(Engine::Math::Angle(hero.pivot->rotation(), Engine::Math::Identity()), 0.01f) << "not yet fighting";
  hero.view->OnActorActivated();
  Frame60(300);
  EXPECT_NEAR(hero.pivot->eulerAngles().y, 45.f, 0.1f);
  hero.view->OnActorDeactivated();
  Frame60(300);
  EXPECT_LT(Engine::Math::Angle(hero.pivot->rotation(), hero.object->transform()->rotation()), 0.1f);
}

TEST_F(CameraTest, TheBinderFollowsTheLiveHero) {
  auto* rig = Engine::SceneObject::Create("VirtualCamera");
  rig->SetActive(false);
  // Both components are added while the rig is inactive, so the virtual camera already exists when
  // the binder wakes.
  auto* virtualCamera = rig->AddComponent<Engine::VirtualCamera>();
  rig->AddComponent<VirtualCameraPlayerBinder>();
  rig->SetActive(true);
  EXPECT_EQ(virtualCamera->Follow(), hero.pivot);
  EXPECT_EQ(virtualCamera->LookAt(), hero.lookAt);

  Engine::Destroy(hero.object);
  // The old hero must be gone before the next is built, since a hero who wakes while another lives
  // does not become the instance.
  Frame60();
  HeroRig next = BuildHero();
  EXPECT_EQ(virtualCamera->Follow(), next.pivot) << "the next level's hero";
  EXPECT_EQ(virtualCamera->LookAt(), next.lookAt);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
