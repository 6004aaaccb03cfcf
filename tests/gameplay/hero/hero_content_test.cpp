/*
 * Loads the shipped hero, weapon and hand assets and checks that they work together in a running
 * scene. Both tests first point the content folder at the bundled files and start tweening and
 * pooling, then open a log capture, so that only what the test itself causes is counted. The first
 * spawns item models one by one; the second instantiates the whole hero prefab and shoots with
 * taps on the screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/virtual_camera.hpp"
#include "framework/pooling/pool_object.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::Vector3;

// TW_SOURCE_DIR names the source tree; without it the working directory is taken as the root, so
// the content folder must lie directly under it.
void UseBundledContent() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(root ? root : ".") / "content");
  StartTweenEngines();
  // Init is static and takes no settings object, so the asset is loaded and enabled before it.
  Engine::Content::Load<Tarnwick::Pooling::Runtime::PoolingProjectSettings>("settings/pooling")->OnEnable();
  Tarnwick::Pooling::Runtime::PoolingProjectSettings::Init();
}

TEST(HeroContent, EveryWeaponAndHandItemSpawnsItsModel) {
  UseBundledContent();
  Engine::LogCapture log;
  for (const char* path : {"items/weapons/rope_gun", "items/weapons/grappler", "items/weapons/harpoon",
                           "items/weapons/hook_pistol"}) {
    auto* item = Engine::Content::Load<Items::WeaponItem>(path);
    WeaponItemComponent* model = item->Spawn<WeaponItemComponent>(nullptr);
    // ASSERT rather than EXPECT, since the next line dereferences the model; a failure here ends
    // the test and leaves the later paths untried.
    ASSERT_NE(model, nullptr) << path;
    EXPECT_NE(model->GetComponent<GunComponent>(), nullptr) << path;
    EXPECT_NE(item->HandAnimatorContorller(), nullptr) << path;
  }
  for (const char* path : {"items/hands/glove", "items/hands/robot_hand"}) {
    auto* item = Engine::Content::Load<Items::HandItem>(path);
    HandItemComponent* hand = item->Spawn<HandItemComponent>(nullptr);
    ASSERT_NE(hand, nullptr) << path;
    EXPECT_NE(hand->GetGunHolder(Engine::HumanBodyBones::RightHand), nullptr) << path;
    EXPECT_NE(hand->AimingAxis(), nullptr) << path;
    EXPECT_NE(item->SpawnAlternative<HandItemComponent>(nullptr), nullptr) << path;
  }
  Frames(2);
  // Read after two frames, so that errors logged by the models' first updates count as well as
  // those of spawning.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST(HeroContent, TheBundledHeroShootsRopesThroughItsAimPanel) {
  UseBundledContent();
  Engine::LogCapture log;
  auto* eye = Engine::SceneObject::Create("GameCamera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<Engine::Camera>();
  // The default mask takes the Default layer: a wall 10 ahead of the hero's eyes.
  Engine::SceneObject* wall = TargetWall(Vector3(0.f, 1.6f, 10.f), Vector3(40.f, 40.f, 1.f));
  wall->SetLayer(0);
  Engine::SceneObject* object = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/hero/hero"));
  Frames(2);

  Player* player = object->GetComponent<Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Player::Instance().GetValue().Get(), player);
  ASSERT_NE(player->GetTeam(), nullptr);
  auto* controller = object->GetComponent<PlayerWeaponController>();
  ASSERT_NE(controller->CurrentGun(), nullptr) << "the default weapon, the save naming none";
  ASSERT_NE(controller->CurrentAlternativeHand(), nullptr);
  EXPECT_NE(AimInputPanel::Live(), nullptr);
  auto* rig = object->GetComponentInChildren<Engine::VirtualCamera>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Follow(), object->GetComponent<PlayerCamera>()->Follow());
  EXPECT_TRUE(Near(camera->transform()->position(), Vector3(0.f, 1.6f, 0.f), 1e-4f)) << "the rig places the camera";

  int shots = 0;
  controller->CurrentHand()->Shooted().Add([&] { ++shots; });
  GunComponent* gun = controller->CurrentGun();
  EXPECT_EQ(gun->_clipIndicator.Value->text(), "5");
  // The wall is 1 thick and centred at z = 10, so its near face lies at 9.5, and each tap is aimed
  // at a point on that face.
  const auto at = [&](float x, float y) { return Engine::Vector2(camera->WorldToScreenPoint(Vector3(x, y, 9.5f))); };
  Tap(at(-1.f, 1.f));
  Tap(at(1.f, 2.f));
  Frames(30);
  // The first shot fixes one end of a rope and the second the other: two shots, one rope, and one
  // charge off the clip, from 5 to 4.
  ASSERT_EQ(controller->ActiveRopes().size(), 1u);
  Ropes::Rope* rope = controller->ActiveRopes()[0].Get();
  EXPECT_TRUE(rope->IsFiniteConnection());
  EXPECT_EQ(rope->CurrentSkin()->name(), "DefaultRopeSkin");
  EXPECT_EQ(gun->_clipIndicator.Value->text(), "4");
  EXPECT_EQ(shots, 2) << "the shoot clip's event reached the hand";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
