// Level sections: one active at a time, the actors inside the trigger (per
// actor, not per collider), and what a section collects of its enemies.
#include <gtest/gtest.h>

#include "tests/gameplay/level/level_fixture.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Level::Test {
namespace {

using Ropes::Test::Frames;

// Writes every call it gets.
class Actor final : public Engine::Component, public ISectionActor {
  ENGINE_OBJECT(Actor, Engine::Component)
 public:
  // Not owned, and null until the test sets it; calls that arrive before then are dropped.
  std::vector<std::string>* log = nullptr;
  void OnSectionEnter(LevelSection& s) override { Note("enter " + s.gameObject()->name()); }
  void OnSectionExit(LevelSection& s) override { Note("exit " + s.gameObject()->name()); }
  void OnActorActivated() override { Note("activated"); }
  void OnActorDeactivated() override { Note("deactivated"); }

 private:
  void Note(const std::string& s) {
    if (log) log->push_back(gameObject()->name() + " " + s);
  }
};
ENGINE_REGISTER(Actor, "LevelSectionTest.Actor", "LevelSectionTest")

TEST(LevelSectionTest, OneSectionIsActiveAtATime) {
  // The boxes are 8 wide and 20 apart, so A ends at z = 4 and B begins at z = 16.
  SectionParts a = MakeSection("A", Vector3(0.f), true);
  SectionParts b = MakeSection("B", Vector3(0.f, 0.f, 20.f), false);
  a.object()->SetActive(true);
  b.object()->SetActive(true);
  std::vector<std::string> log;
  LevelSection::sSectionActivated.Add([&](LevelSection* s) { log.push_back("on " + s->gameObject()->name()); });
  LevelSection::sSectionDeactivated.Add([&](LevelSection* s) { log.push_back("off " + s->gameObject()->name()); });

  a.section->Activate();
  b.section->Activate();
  EXPECT_EQ(LevelSection::ActiveSection(), a.section) << "another section is active";
  // B was refused above, so this must neither end A nor raise an event.
  b.section->Deactivate();
  EXPECT_TRUE(a.section->Active()) << "deactivating an inactive section changes nothing";
  a.section->Deactivate();
  b.section->Activate();
  // The exact list also proves that the refused activation and the idle deactivation raised
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"on A", "off A", "on B"}));
  // The fixture sets neither flag; the section does so itself when it wakes.
  EXPECT_TRUE(a.object()->GetComponent<Engine::BoxCollider>()->isTrigger());
  EXPECT_TRUE(a.object()->GetComponent<Engine::Rigidbody>()->isKinematic());
}

TEST(LevelSectionTest, AnActorIsInsideUntilItsFirstColliderLeaves) {
  SectionParts a = MakeSection("A", Vector3(0.f), true, Vector3(4.f));
  a.object()->SetActive(true);
  std::vector<std::string> log;
  auto* o = Engine::SceneObject::Create("Crate");
  auto* body = o->AddComponent<Engine::Rigidbody>();
  // Kinematic, so that gravity does not carry the crate out of the box during the frames.
  body->SetIsKinematic(true);
  o->AddComponent<Actor>()->log = &log;
  auto* child = Engine::SceneObject::Create("Part");
  child->transform()->SetParent(o->transform(), false);
  // The box reaches 2 to each side, so both spheres, at x = 0 and x = 1 with radius 0.3, lie
  // wholly inside.
  child->transform()->SetLocalPosition(Vector3(1.f, 0.f, 0.f));
  child->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
  o->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
  // Trigger contacts come from the physics steps, so frames have to pass before the section knows
  // its actors.
  Frames(2);
  a.section->ActivateActors();
  ASSERT_EQ(a.section->CurrentActors().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"Crate enter A", "Crate activated"})) << "entered once for two colliders";

  log.clear();
  // The crate's own sphere stays at the centre, yet this one exit is enough to put the whole actor
  // outside.
  child->transform()->SetLocalPosition(Vector3(10.f, 0.f, 0.f));  // one collider leaves
  Frames(2);
  EXPECT_EQ(log, std::vector<std::string>{"Crate exit A"});
  EXPECT_TRUE(a.section->CurrentActors().empty());
  a.section->DeactivateActors();
  EXPECT_EQ(log.size(), 1u) << "an actor outside hears nothing";
}

TEST(LevelSectionTest, EnemiesPlacedInactiveAreNotCollected) {
  SectionParts a = MakeSection("A", Vector3(0.f), true);
  Characters::Testing::Humanoid live = PlaceEnemy(a, Vector3(1.f, 0.f, 2.f));
  Characters::Testing::Humanoid off = PlaceEnemy(a, Vector3(-1.f, 0.f, 2.f));
  // Switched off while the section itself still sleeps, since it collects its enemies on waking at
  // the next step.
  off.root->SetActive(false);
  a.object()->SetActive(true);
  ASSERT_EQ(a.section->Enemies().size(), 1u);
  EXPECT_EQ(a.section->Enemies()[0]->gameObject(), live.root);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level::Test
