/*
 * Follows a caged hostage from its calls for help to its rescue and its run to the hero. Raising
 * the cage's Destructed event starts the chain: the rescue is announced first, then the hostage
 * cheers, runs to the nearer side of the hero and is switched off on arrival. Most tests build the
 * cage and hostage in code, let a frame pass so they can start, raise events by hand and read the
 * animator's triggers. Handlers on the static events outlive a single hostage, so leaving a
 * section has to end its listening.
 */
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/enemies/hostage_animation_controller.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "gameplay/props/cage.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

constexpr int kSecond = 50;

// Plain pointers to objects the scene holds. The cage stays null when the hostage is built without
// one.
struct CagedHostage {
  Props::Cage* cage = nullptr;
  Hostage* hostage = nullptr;
  Engine::Animator* animator = nullptr;
};

// A hostage standing at `at` inside a cage, with an animator for its triggers.
CagedHostage MakeHostage(const Vector3& at, float runSpeed = 0.5f, bool caged = true) {
  CagedHostage c;
  Engine::SceneObject* cage = Engine::SceneObject::Create("Cage");
  cage->transform()->SetPosition(at);
  // Without the component the parent object still exists, so only the missing Cage differs between
  // the two setups.
  if (caged) c.cage = cage->AddComponent<Props::Cage>();
  Engine::SceneObject* o = Engine::SceneObject::Create("Hostage");
  // Kept inactive until the parent, the run speed and the animator are in place; the switch at the
  // end turns on a complete object.
  o->SetActive(false);
  o->transform()->SetParent(cage->transform(), false);
  Engine::SceneObject* model = Engine::SceneObject::Create("Model");
  model->transform()->SetParent(o->transform(), false);
  c.animator = model->AddComponent<Engine::Animator>();
  for (const char* trigger : {"Help", "Happy", "Run"})
    c.animator->AddParameter(trigger, Engine::AnimatorControllerParameterType::Trigger);
  o->AddComponent<Character>();
  c.hostage = o->AddComponent<Hostage>();
  c.hostage->_runSpeed = runSpeed;
  o->AddComponent<HostageAnimationController>()->_controller = c.animator;
  o->SetActive(true);
  return c;
}

using HostageTest = CharacterTest;

TEST_F(HostageTest, AFreedHostageRunsToTheHerosSideItStoodOn) {
  struct Case {
    const char* name;
    Vector3 at;
    float side;  // along the hero's right
  };
  // The hero looks along -x: his right is +z.
  const Case cases[] = {{"on his right", Vector3(-4.f, 0.f, 3.f), 1.f}, {"on his left", Vector3(-4.f, 0.f, -3.f), -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hero::Player* hero = MakeHero(MakeTeam("Heroes"), Vector3(1.f, 0.f, 0.f));
    hero->transform()->SetRotation(Engine::Math::LookRotation(Vector3(-1.f, 0.f, 0.f)));
    CagedHostage h = MakeHostage(c.at);
    Frames(1);
    // Starts as true, so the check below also fails if the handler is never called.
    bool runningWhenSaved = true;
    Hostage::sSaved.Add([&](Hostage* saved) {
      EXPECT_EQ(saved, h.hostage);
      runningWhenSaved = saved->Running();
    });
    h.cage->Destructed().Raise();
    EXPECT_FALSE(runningWhenSaved) << "saved before it runs";
    EXPECT_TRUE(h.animator->GetBool("Happy"));
    const Vector3 goal = hero->transform()->position() + hero->transform()->right() * (0.5f * c.side);
    // A wait of 0.3 s plus the distance at the default speed of 0.5. From (-4, 0, 3) to the goal
    // at (1, 0, 0.5) it is about 5.59 units, so 11.18 s of running and 11.48 s in all.
    const float seconds = 0.3f + Engine::Math::Distance(goal, c.at) / 0.5f;
    // Half of that time, about 287 frames: the hostage must be running but not there yet. The
    // second half adds 5 frames to cover rounding and the frame of arrival.
    Frames(static_cast<int>(seconds * 0.5f * kSecond));
    EXPECT_TRUE(h.hostage->Running());
    EXPECT_TRUE(h.animator->GetBool("Run"));
    EXPECT_TRUE(h.hostage->gameObject()->activeSelf()) << "still on its way";
    Frames(static_cast<int>(seconds * 0.5f * kSecond) + 5);
    EXPECT_FALSE(h.hostage->gameObject()->activeSelf()) << "gone once there";
    EXPECT_LT(Engine::Math::Distance(h.hostage->transform()->position(), goal), 1e-3f);
    // The handler refers to locals of this turn of the loop, so it must go before they do. The
    // hero is removed at once as well, leaving the next case with just its own.
    Hostage::sSaved.Clear();
    Engine::DestroyImmediate(hero->gameObject());
  }
}

TEST_F(HostageTest, WithoutARunSpeedItIsThereAtOnce) {
  Hero::Player* hero = MakeHero(MakeTeam("Heroes"), Vector3(0.f));
  // A speed of 0 gives no finite running time, yet the hostage must still arrive instead of
  // standing still or ending at an invalid position.
  CagedHostage h = MakeHostage(Vector3(3.f, 0.f, 5.f), 0.f);
  Frames(1);
  h.cage->Destructed().Raise();
  // Half a second covers the 0.3 s wait before the run.
  Frames(kSecond / 2);
  EXPECT_FALSE(h.hostage->gameObject()->activeSelf());
  // The hero stands at the origin, so his position can be left out. The hostage at x = 3 is on his
  // right.
  const Vector3 goal = hero->transform()->right() * 0.5f;
  EXPECT_LT(Engine::Math::Distance(h.hostage->transform()->position(), goal), 1e-4f);
}

TEST_F(HostageTest, CallsForHelpOnActivationAndInALoopOnceOnlyHostagesAreLeft) {
  MakeHero(MakeTeam("Heroes"), Vector3(0.f));
  CagedHostage h = MakeHostage(Vector3(3.f, 0.f, 5.f));
  Frames(1);
  EXPECT_FALSE(h.animator->GetBool("Help"));
  h.hostage->OnActorActivated();
  EXPECT_TRUE(h.animator->GetBool("Help"));
  // Triggers stay set here until they are reset, so each one is cleared before the next step; a
  // later true then proves a new call.
  h.animator->ResetTrigger("Help");
  Level::SectionsManagerEvents::OnlyHostagesLeft.Raise();
  // Raised twice on purpose: a second loop, if one were started and not stopped by the rescue,
  // would still call at the end of the test.
  Level::SectionsManagerEvents::OnlyHostagesLeft.Raise();
  EXPECT_TRUE(h.animator->GetBool("Help"));
  h.animator->ResetTrigger("Help");
  Frames(2 * kSecond + 10);
  EXPECT_TRUE(h.animator->GetBool("Help")) << "called again after the delay";
  h.cage->Destructed().Raise();
  Frames(kSecond);
  h.animator->ResetTrigger("Help");
  // Longer than the 110 frames in which the repeated call came above, so a loop that was still
  // alive would have set the trigger again.
  Frames(3 * kSecond);
  EXPECT_FALSE(h.animator->GetBool("Help")) << "a freed hostage no longer calls";
}

TEST_F(HostageTest, ALeftSectionNoLongerHearsThatOnlyHostagesAreLeftHoweverOftenItActivated) {
  MakeHero(MakeTeam("Heroes"), Vector3(0.f));
  CagedHostage h = MakeHostage(Vector3(3.f, 0.f, 5.f));
  Frames(1);
  h.hostage->OnActorActivated();
  // Activated twice but deactivated once. If each activation added its own handler, one would be
  // left over and would answer the event below.
  h.hostage->OnActorActivated();
  h.hostage->OnActorDeactivated();
  h.animator->ResetTrigger("Help");
  Level::SectionsManagerEvents::OnlyHostagesLeft.Raise();
  EXPECT_FALSE(h.animator->GetBool("Help"));
}

TEST_F(HostageTest, AHostageWithoutACageFailsToStart) {
  Engine::LogCapture log;
  CagedHostage h = MakeHostage(Vector3(0.f), 0.5f, false);
  // The failure comes in the first frame and is logged as an exception instead of reaching the
  // test, which is why the log is captured beforehand.
  Frames(1);
  EXPECT_EQ(h.hostage->Cage(), nullptr);
  EXPECT_TRUE(log.Contains("a hostage must stand in a cage", Engine::LogLevel::Exception));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
