// Position, rotation and scale modules and their value sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "binding/tweening/color_aggregator.hpp"
#include "binding/tweening/position_module.hpp"
#include "binding/tweening/rotation_module.hpp"
#include "binding/tweening/scale_module.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // Compares each axis by itself. A NaN fails every comparison, so it counts as not near.
  if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Degrees between two rotations (q and -q alike).
float AngleBetween(const Quaternion& a, const Quaternion& b) { return Engine::Math::Angle(a, b); }

// Sets the world position while the node has no parent. Tests that parent a node afterwards set
// its local position again.
Engine::Transform* Node(const char* name, const Vector3& position = Vector3(0.f)) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  o->transform()->SetPosition(position);
  return o->transform();
}

// The length of a frame is left to the player, so tests run more frames than a tween needs rather
// than an exact number.
void Frames(int n) { Engine::Player::Current().RunFrames(n); }

using ModuleTest = TweenEngineTest;

// ---------------------------------------------------------------- value sources

TEST(ValueSources, StaticDynamicAndTransformSources) {
  PositionAggregator fixed(Vector3(1.f, 2.f, 3.f));
  EXPECT_FALSE(fixed.IsDynamic());
  EXPECT_TRUE(Near(fixed, Vector3(1.f, 2.f, 3.f)));

  float x = 0.f;
  // Captures x by reference, so x has to outlive the source. Changing it after construction shows
  // that nothing is cached.
  PositionAggregator dynamic([&x] { return Vector3(x, 0.f, 0.f); });
  x = 5.f;
  EXPECT_TRUE(dynamic.IsDynamic());
  EXPECT_TRUE(Near(dynamic.Value(), Vector3(5.f, 0.f, 0.f))) << "read at each use";

  Engine::Transform* parent = Node("Parent", Vector3(10.f, 0.f, 0.f));
  Engine::Transform* child = Node("Child");
  child->SetParent(parent, false);
  // The parent stands at x = 10, so a local 1 is a world 11. The two transform sources must tell
  // these apart.
  child->SetLocalPosition(Vector3(1.f, 0.f, 0.f));
  EXPECT_TRUE(Near(PositionAggregator::FromTransform(child), Vector3(11.f, 0.f, 0.f)));
  EXPECT_TRUE(Near(PositionAggregator::FromTransformLocal(child), Vector3(1.f, 0.f, 0.f)));
  PositionAggregator follow = child;  // a transform converts to FromTransform
  // Moved after follow was made, so the expected value is 10 + 2 = 12 and not the 11 of that
  // moment.
  child->SetLocalPosition(Vector3(2.f, 0.f, 0.f));
  EXPECT_TRUE(Near(follow, Vector3(12.f, 0.f, 0.f)));

  Engine::DestroyImmediate(child->gameObject());
  EXPECT_THROW(follow.Value(), Engine::NullReferenceError) << "a destroyed source is an error, not a dangling read";
}

TEST(ValueSources, MissingGettersAreRefusedAtConstruction) {
  // The same rule is checked for both getter types. An empty getter has to fail here, where the
  // mistake is made, and not at some later read.
  for (int kind = 0; kind < 2; ++kind) {
    try {
      if (kind == 0)
        PositionAggregator(PositionAggregator::PositionGetter{});
      else
        RotationAggregator(RotationAggregator::RotationGetter{});
      // Records the failure and carries on, so the second kind is still tried.
      ADD_FAILURE() << "no error for kind " << kind;
    } catch (const Engine::NullReferenceError& e) {
      EXPECT_STREQ(e.what(), "Dynamic value getter can't be null");
    }
  }
}

TEST(ValueSources, RotationsScalesAndColours) {
  // From a quaternion: Euler angles in [0, 360).
  RotationAggregator turned(Engine::Math::Euler(0.f, -90.f, 0.f));
  // -90 + 360 = 270. The tolerance is looser because the angles pass through a quaternion and
  // back.
  EXPECT_TRUE(Near(turned.VectorValue(), Vector3(0.f, 270.f, 0.f), 1e-3f));
  EXPECT_LT(AngleBetween(turned.QuaternionValue(), Engine::Math::Euler(0.f, 270.f, 0.f)), 1e-2f);

  Engine::Transform* t = Node("Turned");
  t->SetRotation(Engine::Math::Euler(0.f, 45.f, 0.f));
  EXPECT_TRUE(Near(RotationAggregator::FromTransform(t).VectorValue(), Vector3(0.f, 45.f, 0.f), 1e-3f));

  // A single number fills all three axes.
  EXPECT_TRUE(Near(ScaleAggregator(2.f), Vector3(2.f, 2.f, 2.f)));

  Engine::Gradient gradient;
  ColorAggregator byGradient(gradient);
  EXPECT_EQ(byGradient.colorMode(), ColorAggregator::ColorMode::Gradient);
  // In gradient mode no plain colour was given, so it stays at zero in every channel, alpha
  // included.
  EXPECT_EQ(byGradient.color(), Engine::Color(0.f, 0.f, 0.f, 0.f));
  EXPECT_NE(byGradient.GetGradientIfPossible(), nullptr);
  ColorAggregator byColor(Engine::Color::red());
  EXPECT_EQ(byColor.GetGradientIfPossible(), nullptr);
  // The gradient pointer is set here, yet the mode decides: callers can test the result for null
  // instead of looking at the mode.
  EXPECT_EQ(ColorAggregator(Engine::Color::red(), &gradient, ColorAggregator::ColorMode::Color).GetGradientIfPossible(),
            nullptr)
      << "only the gradient mode offers its gradient";
}

// ---------------------------------------------------------------- position

TEST_F(ModuleTest, RelativeOffsetsAccumulateOverRepeatedPassesButNotPingPong) {
  CreateEngines();
  struct Case {
    LoopType loop;
    int passes;
    float endY;
  };
  // Each repeated pass starts where the last one ended, so 3 passes of 1 give 3. Ping-pong counts
  // each direction as a pass, so 2 passes go up to 1 and back to 0.
  for (const Case c : {Case{LoopType::Repeat, 3, 3.f}, Case{LoopType::PingPong, 2, 0.f}}) {
    Engine::Transform* t = Node("Mover", Vector3(0.f, 0.f, 0.f));
    auto tween = MakeTween(0.5f, 0.f, c.passes, c.loop);
    // The last two arguments are slerp (off) and relative values (on): the vector is an offset
    // from the start, not a destination.
    tween->AddModule(PositionModule::Get(t, Vector3(0.f, 1.f, 0.f), Space::World, false, true));
    tween->Push(UpdateType::Update);
    Frames(40 * c.passes);
    // A finished tween may still be in its engine, marked as stopped and awaiting removal, so
    // either state is accepted.
    EXPECT_FALSE(tween->Pushed() && !tween->Stopped()) << "finished";
    EXPECT_TRUE(Near(t->position(), Vector3(0.f, c.endY, 0.f))) << static_cast<int>(c.loop);
  }
}

TEST_F(ModuleTest, ConstrainedAxesKeepTheirCurrentValue) {
  CreateEngines();
  Engine::Transform* t = Node("Mover", Vector3(0.f, 7.f, 0.f));
  // The mask names the axes to hold, not those to move: y stays at 7 although the target says -3.
  auto handle = Tween::Create(0.5f).AddModule(
      PositionModule::Get(t, Vector3(4.f, -3.f, 2.f), Space::World, false, false, Axis::Y));
  handle.Push();
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Exact equality at every frame: a held axis must keep its value unchanged, with no
    // interpolation error on the way.
    ASSERT_EQ(t->position().y, 7.f) << "frame " << i;
  }
  EXPECT_TRUE(Near(t->position(), Vector3(4.f, 7.f, 2.f)));

  // Local space writes the local position, with the same rule.
  Engine::Transform* parent = Node("Parent", Vector3(100.f, 0.f, 0.f));
  Engine::Transform* child = Node("Child");
  child->SetParent(parent, false);
  child->SetLocalPosition(Vector3(1.f, 1.f, 1.f));
  // X and Z are held, so just y goes from 1 to 5. With the parent at x = 100, a write to the world
  // position would be plain to see.
  Tween::Create(0.5f)
      .AddModule(PositionModule::Get(child, Vector3(5.f, 5.f, 5.f), Space::Self, false, false, Axis::X | Axis::Z))
      .Push();
  Frames(40);
  EXPECT_TRUE(Near(child->localPosition(), Vector3(1.f, 5.f, 1.f)));
}

TEST_F(ModuleTest, ADynamicSourceIsFollowedWhileItMoves) {
  CreateEngines();
  Engine::Transform* t = Node("Follower");
  Engine::Transform* goal = Node("Goal", Vector3(1.f, 0.f, 0.f));
  Tween::Create(0.5f).AddModule(PositionModule::Get(t, PositionAggregator::FromTransform(goal))).Push();
  for (int i = 0; i < 20; ++i) {
    // The goal moves before each frame, 20 x 0.5 = 10 along z in all, while the tween is running.
    goal->SetPosition(goal->position() + Vector3(0.f, 0.f, 0.5f));
    Frames(1);
  }
  // The goal now rests at (1, 0, 10). A module that had read its target once at the start would
  // end at z = 0.
  Frames(20);
  EXPECT_TRUE(Near(t->position(), goal->position())) << "ends on the goal where it went";
}

TEST_F(ModuleTest, AnOvershootingEasePassesTheTargetBeforeSettling) {
  CreateEngines();
  Engine::Transform* t = Node("Mover");
  // Up to 1.1 at half time, back to 1 at the end.
  auto overshoot = [](float k) { return k <= 0.5f ? 2.2f * k : 1.1f - 0.2f * (k - 0.5f); };
  Tween::Create(1.f).SetEase(overshoot).AddModule(PositionModule::Get(t, Vector3(10.f, 0.f, 0.f))).Push();
  float highest = 0.f;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    highest = std::max(highest, t->position().x);
  }
  // 10 x 1.1 = 11, so the eased factor must not be clamped to 1. The tolerance covers frames that
  // do not land exactly on half time.
  EXPECT_NEAR(highest, 11.f, 0.05f);
  EXPECT_NEAR(t->position().x, 10.f, 1e-4f);
}

TEST_F(ModuleTest, SlerpTurnsTheDirectionAndLerpsTheLength) {
  CreateEngines();
  Engine::Transform* t = Node("Mover", Vector3(1.f, 0.f, 0.f));
  auto* module = PositionModule::Get(t, Vector3(0.f, 0.f, 3.f), Space::World, true);
  auto tween = MakeTween(1.f);
  tween->AddModule(module);
  // Called directly with the progress, so the exact half can be checked without running frames.
  // The length is 1 + 0.5 x 2 = 2, and at 45 degrees each component is 2 / sqrt(2). A straight
  // line would give (0.5, 0, 1.5).
  module->OnUpdate(0.5f);
  // Half way round the quarter turn, half way from length 1 to 3.
  EXPECT_TRUE(Near(t->position(), Vector3(std::sqrt(2.f), 0.f, std::sqrt(2.f)), 1e-4f));
}

TEST_F(ModuleTest, CopiesOfFactoryModulesBuildTheirSourceFromTheirOwnSettings) {
  CreateEngines();
  Engine::Transform* t = Node("Mover", Vector3(1.f, 1.f, 1.f));
  auto* original = PositionModule::Get(t, Vector3(5.f, 5.f, 5.f));
  // The target is carried over but the source handed to the factory is not, so the copy reads its
  // own vector field, which is still zero.
  auto* copy = static_cast<PositionModule*>(original->CopyPooled());
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->transformTarget(), t);
  auto tween = MakeTween(1.f);
  tween->AddModule(copy);
  copy->OnUpdate(1.f);
  EXPECT_TRUE(Near(t->position(), Vector3(0.f))) << "the copy goes to its own (zero) vector, not the factory's source";
  // The original was never added to a tween, so the test disposes of it by hand.
  original->Dispose();
}

TEST_F(ModuleTest, BodiesAreMovedInWorldSpaceOrThroughTheirParent) {
  CreateEngines();
  Engine::Transform* parent = Node("Parent", Vector3(10.f, 0.f, 0.f));
  Engine::SceneObject* o = Engine::SceneObject::Create("Body");
  o->transform()->SetParent(parent, false);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  // Gravity would pull the body down along y and spoil the comparison.
  body->SetUseGravity(false);
  o->AddComponent<Engine::SphereCollider>();
  Frames(1);
  // The body sits on its parent at x = 10, so a local (0, 0, 5) has to come out as (10, 0, 5) in
  // the world.
  Tween::Create(0.5f).AddModule(PositionModule::Get(body, Vector3(0.f, 0.f, 5.f), Space::Self)).Push();
  Frames(45);
  EXPECT_TRUE(Near(body->position(), Vector3(10.f, 0.f, 5.f), 1e-3f)) << "local target through the parent";
}

TEST_F(ModuleTest, MissingTargetsAreErrors) {
  CreateEngines();
  auto tween = MakeTween(1.f);
  // The cast picks the transform overload, as a bare nullptr could also mean a body. Get accepts
  // the null; the error comes when the module is added.
  auto* module = PositionModule::Get(static_cast<Engine::Transform*>(nullptr), Vector3(1.f));
  EXPECT_THROW(tween->AddModule(module), Engine::NullReferenceError);
  module->Dispose();

  // A target destroyed while the tween runs stops that tween with a logged error.
  Engine::Transform* t = Node("Doomed");
  auto handle = Tween::Create(1.f).AddModule(ScaleModule::Get(t, 2.f));
  handle.Push();
  // Lets the tween get under way first, so that the target disappears in the middle of a run and
  // not before its start.
  Frames(2);
  Engine::LogCapture log;
  Engine::DestroyImmediate(t->gameObject());
  Frames(2);
  EXPECT_FALSE(handle.IsAlive());
  // Either level will do: what matters is that the loss of the target leaves a trace in the log.
  EXPECT_GE(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 1u);
}

// ---------------------------------------------------------------- rotation

TEST_F(ModuleTest, AbsoluteRotationsTakeTheQuaternionPath) {
  CreateEngines();
  // Lerp and slerp between two rotations agree at the middle and at both ends, so the same
  // expected angles serve for both settings.
  for (bool slerp : {true, false}) {
    Engine::Transform* t = Node("Turner");
    auto* module = RotationModule::Get(t, Vector3(0.f, 90.f, 0.f), Space::World, slerp);
    auto tween = MakeTween(1.f);
    tween->AddModule(module);
    module->OnUpdate(0.5f);
    EXPECT_LT(AngleBetween(t->rotation(), Engine::Math::Euler(0.f, 45.f, 0.f)), 0.01f) << slerp;
    module->OnUpdate(1.f);
    EXPECT_LT(AngleBetween(t->rotation(), Engine::Math::Euler(0.f, 90.f, 0.f)), 0.01f) << slerp;
  }
}

TEST_F(ModuleTest, RelativeRotationsTurnTheWayTheOffsetSays) {
  CreateEngines();
  Engine::Transform* t = Node("Turner");
  // Slerp off and relative on: the angles are an offset to turn through, not an orientation to
  // reach.
  auto* module = RotationModule::Get(t, Vector3(0.f, 270.f, 0.f), Space::World, false, true);
  auto tween = MakeTween(1.f);
  tween->AddModule(module);
  module->OnUpdate(0.5f);
  // 270 x 0.5 = 135. Interpolating quaternions would take the short way and stand at -45, half a
  // turn off.
  EXPECT_LT(AngleBetween(t->rotation(), Engine::Math::Euler(0.f, 135.f, 0.f)), 0.01f)
      << "the long way round, not the shorter -90";
}

TEST_F(ModuleTest, ARotationSourceGivesTheTargetAngles) {
  CreateEngines();
  Engine::Transform* t = Node("Turner");
  Engine::Transform* source = Node("Source");
  source->SetRotation(Engine::Math::Euler(0.f, 60.f, 0.f));
  // The turner starts unrotated and has to end at the source's 60 degrees about y.
  Tween::Create(0.5f).AddModule(RotationModule::Get(t, RotationAggregator::FromTransform(source))).Push();
  Frames(40);
  EXPECT_LT(AngleBetween(t->rotation(), source->rotation()), 0.01f);
}

TEST_F(ModuleTest, ABodyRotationModuleFromItsFactoryTurnsThatBody) {
  CreateEngines();
  Engine::SceneObject* o = Engine::SceneObject::Create("Body");
  auto* body = o->AddComponent<Engine::Rigidbody>();
  // A kinematic body is not turned by forces or contacts, so the rotation measured comes from the
  // module.
  body->SetIsKinematic(true);
  o->AddComponent<Engine::BoxCollider>();
  Frames(1);
  auto* module = RotationModule::Get(body, Vector3(0.f, 0.f, 90.f));
  // The factory was given just the body, but the module must also know the transform that belongs
  // to it.
  EXPECT_EQ(module->transformTarget(), o->transform());
  EXPECT_EQ(module->rigidbodyTarget(), body);
  Tween::Create(0.5f).AddModule(module).Push();
  Frames(45);
  EXPECT_LT(AngleBetween(body->rotation(), Engine::Math::Euler(0.f, 0.f, 90.f)), 0.05f);
  // The turn has to reach the transform as well as the body, since the two are read separately.
  EXPECT_LT(AngleBetween(o->transform()->rotation(), Engine::Math::Euler(0.f, 0.f, 90.f)), 0.05f);
}

// ---------------------------------------------------------------- scale

TEST_F(ModuleTest, ScalesAbsoluteRelativeAndConstrained) {
  CreateEngines();
  struct Case {
    ScaleAggregator scale;
    bool relative;
    Axis constraints;
    Vector3 end;
  };
  // Every object starts at scale 2. The relative case adds 1 to x and gives 3, 2, 2; the
  // constrained one holds z at 2 while x and y go to 4.
  const Case cases[] = {
      {2.f, false, Axis::None, Vector3(2.f, 2.f, 2.f)},
      {Vector3(1.f, 0.f, 0.f), true, Axis::None, Vector3(3.f, 2.f, 2.f)},
      {Vector3(4.f, 4.f, 4.f), false, Axis::Z, Vector3(4.f, 4.f, 2.f)},
  };
  for (const Case& c : cases) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Scaled");
    o->transform()->SetLocalScale(Vector3(2.f));
    Tween::Create(0.5f).AddModule(ScaleModule::Get(o, c.scale, c.relative, c.constraints)).Push();
    Frames(40);
    // Prints the relative flag and the mask, which is enough to tell which case failed.
    EXPECT_TRUE(Near(o->transform()->localScale(), c.end)) << c.relative << static_cast<int>(c.constraints);
  }
}

}  // namespace
