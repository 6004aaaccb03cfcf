// The bundled game's first level runs the start tutorial: the game slows to
// a stop over the first enemy with a marker on it, and the scripted finger
// follows the marker's hints (the enemy, then the tie point) until the
// tutorial lets the game run on.
#include <gtest/gtest.h>

#include <string>

#include "app/game/aimer.hpp"
#include "app/game/tutorial_aim.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "meta/tutorials/aim_tutorials.hpp"
#include "meta/tutorials/gameplay_tutorials.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

using namespace Game::Scripts::Runtime;

template <typename T>
T* Find(const char* name) {
  return TestSupport::FindNamed<T>(name);
}

// Boots the bundled game up to the start tutorial's first stage.
Tutorials::StartTutorial* BootToTheStartTutorial() {
  TestSupport::BootBundledGame(0);
  auto& player = Engine::Player::Current();
  Tutorials::StartTutorial* tutorial = nullptr;
  for (int frame = 0; frame < 1200 && !tutorial; ++frame) {
    player.RunFrame();
    tutorial = Find<Tutorials::StartTutorial>("StartTutorial");
  }
  if (!tutorial) return nullptr;
  for (int frame = 0; frame < 1200 && !tutorial->Running(); ++frame) player.RunFrame();
  return tutorial;
}

TEST(BundledStartTutorial, TheFirstLevelStopsForTheTutorialAndTheFingerFollowsItsHints) {
  Engine::LogCapture log;
  auto& player = Engine::Player::Current();
  Tutorials::StartTutorial* tutorial = BootToTheStartTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->Running()) << "the tutorial runs on the first level";
  ASSERT_NE(tutorial->CurrentStage(), nullptr);
  EXPECT_EQ(tutorial->CurrentStage()->name(), "AimStage");

  // The game slows to a stop; the marker stays on the first enemy's hips.
  for (int frame = 0; frame < 120; ++frame) player.RunFrame();
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  Level::LevelSection* section = Level::LevelSection::ActiveSection();
  ASSERT_NE(section, nullptr);
  ASSERT_FALSE(section->Enemies().empty());
  const Characters::Enemy* first = section->Enemies().front().Get();
  ASSERT_NE(first, nullptr);
  const Characters::Bone* hips = first->Ragdoll()->PhysicsRig()->FindBone(0);
  ASSERT_NE(hips, nullptr);
  const Engine::Vector3 target = hips->GetBounds().center;
  Engine::Vector2 tap;
  ASSERT_TRUE(Game::Headless::TutorialAim::TapPoint(tap));
  const Engine::Vector3 expected = Engine::Camera::main()->WorldToScreenPoint(target);
  EXPECT_NEAR(tap.x, expected.x, 0.5f);
  EXPECT_NEAR(tap.y, expected.y, 0.5f);

  // The finger taps where the tutorial points, and the tutorial moves on.
  int shots = 0;
  const Engine::EventToken token = Hero::PlayerWeaponController::ShootRequested.Add([&] { ++shots; });
  Game::Headless::Aimer aimer;
  std::string tieTarget;
  for (int frame = 0; frame < 600 && tutorial->Running(); ++frame) {
    player.RunFrame();
    if (tutorial->CurrentStage() && tutorial->CurrentStage()->name() == "TieStage" && tieTarget.empty()) {
      EXPECT_EQ(shots, 1);
      EXPECT_EQ(Engine::Time::timeScale(), 1.f) << "the game runs on with the second hint";
      auto* stage = tutorial->CurrentStage()->GetComponent<Tutorials::LevelElementAimTutorialStage>();
      ASSERT_NE(stage, nullptr);
      ASSERT_NE(stage->Target(), nullptr) << "the first level marks the tie point";
      tieTarget = stage->Target()->gameObject()->name();
    }
    aimer.Frame();
  }
  Hero::PlayerWeaponController::ShootRequested.Remove(token);
  EXPECT_FALSE(tutorial->Running()) << "the finger completed the tutorial";
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(tieTarget, "TutorialTiePoint");
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(tutorial->gameObject()->activeSelf()) << "its menu closed";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  TestSupport::QuitBundledGame();
}

TEST(BundledStartTutorial, AHintTheFingerCannotHitIsLeftToTheAimer) {
  Tutorials::StartTutorial* tutorial = BootToTheStartTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->Running());
  // The tie point up in the sky, beyond the shot's reach.
  auto* point = Find<Tutorials::LevelElementTutorialPoint>("TutorialTiePoint");
  ASSERT_NE(point, nullptr);
  point->transform()->SetPosition(Engine::Vector3(0.f, 60.f, 60.f));
  int shots = 0;
  const Engine::EventToken token = Hero::PlayerWeaponController::ShootRequested.Add([&] { ++shots; });
  Game::Headless::Aimer aimer;
  auto& player = Engine::Player::Current();
  for (int frame = 0; frame < 900 && tutorial->Running(); ++frame) {
    player.RunFrame();
    aimer.Frame();
  }
  Hero::PlayerWeaponController::ShootRequested.Remove(token);
  EXPECT_FALSE(tutorial->Running()) << "the aimer's own shot ended it";
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  TestSupport::QuitBundledGame();
}

}  // namespace
