// Level utilities: size presets, the length to the first surface, and the
// impact sound's gaps and section rule.
#include <gtest/gtest.h>

#include "binding/audio/audio_event.hpp"
#include "binding/models/data_model.hpp"
#include "engine/time.hpp"
#include "gameplay/level/level_utilities.hpp"
#include "tests/gameplay/level/level_fixture.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Level::Test {
namespace {

using Ropes::Test::Frames;
using Ropes::Test::Near;

TEST(ObjectResizerTest, TheSelectedPresetScalesItsTargetsAndAWrongIndexNothing) {
  auto* a = Engine::SceneObject::Create("A");
  auto* b = Engine::SceneObject::Create("B");
  auto* o = Engine::SceneObject::Create("Resizer");
  // Kept inactive until the presets and the index are set, because the resizer applies them when
  // it wakes.
  o->SetActive(false);
  auto* resizer = o->AddComponent<ObjectResizer>();
  resizer->_sizes = {{"Small", {{a->transform(), Vector3(0.5f)}}},
                     {"Big", {{a->transform(), Vector3(2.f)}, {b->transform(), Vector3(3.f, 1.f, 1.f)}}}};
  resizer->_selectedSize = 1;
  o->SetActive(true);
  EXPECT_EQ(a->transform()->localScale(), Vector3(2.f));
  EXPECT_EQ(b->transform()->localScale(), Vector3(3.f, 1.f, 1.f));
  // One past the last of the two presets, and one below the first; A keeps the 2 it got from Big.
  for (int wrong : {2, -1}) {
    resizer->_selectedSize = wrong;
    resizer->Resize();
    EXPECT_EQ(a->transform()->localScale(), Vector3(2.f)) << wrong;
  }
  ASSERT_EQ(resizer->GetAllSizeVariables().size(), 2u);
  EXPECT_EQ(resizer->GetAllSizeVariables()[1].first, "1: Big");
}

TEST(RaycastLenghtAdapterTest, StretchesToTheNearestSurfaceInItsParentsUnits) {
  auto* wall = Engine::SceneObject::Create("Wall");
  // Centred at 10.5 and 1 thick, so the near face is at z = 10.
  wall->transform()->SetPosition(Vector3(0.f, 0.f, 10.5f));
  wall->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(10.f, 10.f, 1.f));
  auto* owner = Engine::SceneObject::Create("Owner");
  owner->transform()->SetPosition(Vector3(0.f, 0.f, 3.f));
  auto* ownerBody = owner->AddComponent<Engine::Rigidbody>();
  ownerBody->SetIsKinematic(true);
  // This sphere's near side is at z = 2.5, in front of the wall; it has to be skipped as part of
  // the owner's body.
  owner->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
  auto* parent = Engine::SceneObject::Create("Parent");
  parent->transform()->SetLocalScale(Vector3(1.f, 1.f, 2.f));
  auto* pole = Engine::SceneObject::Create("Pole");
  pole->SetActive(false);
  pole->transform()->SetParent(parent->transform(), false);
  auto* adapter = pole->AddComponent<RaycastLenghtAdapter>();
  adapter->_ownerRigidbody = ownerBody;
  adapter->_layers = Engine::LayerMask(-1);
  // Lets physics take in the colliders before the pole wakes and casts.
  Frames(1);
  pole->SetActive(true);
  // The scale is local, so the length is divided by the parent's: 10 / 2 = 5.
  EXPECT_NEAR(pole->transform()->localScale().z, 5.f, 1e-3f) << "a hit at 10 under a parent scaled 2 along z";
  EXPECT_EQ(pole->transform()->localScale().x, 1.f);

  wall->SetActive(false);
  // Back to 1 so that a change would show; if the owner's sphere counted, the result would be 2.5
  // / 2 = 1.25.
  pole->transform()->SetLocalScale(Vector3(1.f));
  Frames(1);
  adapter->Adapt();
  EXPECT_EQ(pole->transform()->localScale().z, 1.f) << "only the owner's own body ahead";
  // Dividing a length by this zero scale would give infinity.
  parent->transform()->SetLocalScale(Vector3(1.f, 1.f, 0.f));
  wall->SetActive(true);
  Frames(1);
  adapter->Adapt();
  EXPECT_TRUE(std::isfinite(pole->transform()->localScale().z)) << "a flat parent changes nothing";
}

class CollisionSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* model = Engine::Asset::CreateInstance<MVVM::DataModel>();
    sound = std::make_shared<Tarnwick::Core::Runtime::Audio::AudioEvent>();
    model->AddMember(sound);
    // Counts the plays of the one sound that all invokers from Make share.
    sound->Invoked().Add([this] { ++plays; });
    Frames(10);  // game time past the first gap
  }
  CollisionSoundInvoker* Make() {
    auto* o = Engine::SceneObject::Create("Crate");
    auto* invoker = o->AddComponent<CollisionSoundInvoker>();
    invoker->_sound.SetReference(sound);
    return invoker;
  }
  std::shared_ptr<Tarnwick::Core::Runtime::Audio::AudioEvent> sound;
  int plays = 0;
};

TEST_F(CollisionSoundTest, PlaysInsideAFightingSectionWithItsGaps) {
  CollisionSoundInvoker* one = Make();
  CollisionSoundInvoker* two = Make();
  SectionParts a = MakeSection("A", Vector3(0.f), true);
  // The callbacks are called by hand, so the section can stay inactive and no real contact is
  // needed.
  one->OnCollisionEnter({});
  Frames(2);
  one->OnCollisionEnter({});
  EXPECT_EQ(plays, 0) << "outside any section";
  one->OnSectionEnter(*a.section);
  two->OnSectionEnter(*a.section);
  one->OnCollisionEnter({});
  // No frame has passed since the first crate played, so the gap kept per sound refuses the second
  // one.
  two->OnCollisionEnter({});
  EXPECT_EQ(plays, 1) << "the same sound twice within 0.01 s";
  // 0.04 s is past the sound's gap of 0.01 s but inside the object's 0.1 s. The first crate is
  // therefore refused, while the second, which has not played yet, is heard.
  Frames(2);  // 0.04 s
  one->OnCollisionEnter({});
  EXPECT_EQ(plays, 1) << "the same object again within 0.1 s";
  two->OnCollisionEnter({});
  EXPECT_EQ(plays, 2);
  // Six frames are 0.12 s, so both gaps are over and a refusal can only come from the
  // deactivation.
  Frames(6);
  one->OnActorDeactivated();
  one->OnCollisionEnter({});
  EXPECT_EQ(plays, 2) << "its section's fight is over";

  CollisionSoundInvoker* silent = Make();
  silent->_sound = {};
  Frames(2);
  // Entered first, so that the collision gets past the section rule and reaches the unbound sound.
  silent->OnSectionEnter(*a.section);
  EXPECT_NO_THROW(silent->OnCollisionEnter({})) << "no sound bound";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level::Test
