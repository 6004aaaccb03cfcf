#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {
namespace {

using Engine::Vector3;

// A rope tied from a hanging box (end A) to a static wall (end B).
struct Tied {
  RopeParts parts;
  Engine::Rigidbody* box;
  Engine::SceneObject* wall;
  const RopeConnectionPair* pair = nullptr;

  explicit Tied(const ForcesConfig& loose, const ForcesConfig& taut, bool attraction) {
    // The chain starts laid out from end A toward end B, as the gun's held
    // rope leaves it.
    parts = MakeRope(Skin(), false, Vector3(0.25f, 6.f, 0.f));
    parts.object->transform()->SetRotation(Engine::Math::LookRotation(Vector3(-1.f, 0.f, 0.f)));
    parts.rope->_noAttractionConfig = loose;
    parts.rope->_attractionConfig = taut;
    parts.object->SetActive(true);
    wall = Wall(Vector3(8.5f, 6.f, 0.f));
    box = Box(Vector3(0.f, 6.f, 0.f), 2.f);
    parts.rope->SetAttractionEnabled(attraction);
    pair = &parts.rope->MakeConnection(
        ConnectionPoint::Dynamic(box, Vector3(0.25f, 6.f, 0.f), Vector3(1.f, 0.f, 0.f)),
        ConnectionPoint::Static(wall->transform(), Vector3(8.f, 6.f, 0.f), Vector3(-1.f, 0.f, 0.f)), true);
  }

  Vector3 AnchorA() const { return pair->A.ConnectedAnchor->transform()->position(); }
  Vector3 AnchorB() const { return pair->B.ConnectedAnchor->transform()->position(); }

  // Along the chain from anchor A through every segment to anchor B.
  float ChainLength() const {
    float length = 0.f;
    Vector3 previous = AnchorA();
    parts.rope->EnumerateSegments([&](RopeSegment& s) {
      length += Engine::Math::Distance(previous, s.transform()->position());
      previous = s.transform()->position();
    });
    return length + Engine::Math::Distance(previous, AnchorB());
  }

  std::vector<Vector3> Positions() const {
    std::vector<Vector3> out;
    parts.rope->EnumerateSegments([&](RopeSegment& s) { out.push_back(s.transform()->position()); });
    out.push_back(box->position());
    return out;
  }
};

const ForcesConfig kLoose{20.f, 5.f, 1.f, 1.f, 1.f};
const ForcesConfig kTaut{2000.f, 50.f, 1.f, 1.f, 1.f};

TEST(RopePhysics, ATiedRopeStaysBetweenItsAnchorsWithABoundedStretchForTenSeconds) {
  Tied t(ForcesConfig::Default(), ForcesConfig::Default(), true);
  // The rope's rest length: eleven links of one spacing.
  const float rest = 11.f;
  float longest = 0.f;
  for (int step = 0; step < 500; ++step) {
    Frames(1);
    const Vector3 a = t.AnchorA(), b = t.AnchorB();
    const float chain = t.ChainLength();
    ASSERT_TRUE(std::isfinite(chain)) << step;
    longest = std::max(longest, chain);
    // Every segment lies within the ellipsoid the stretched chain can reach.
    t.parts.rope->EnumerateSegments([&](RopeSegment& s) {
      const Vector3 p = s.transform()->position();
      ASSERT_LE(Engine::Math::Distance(p, a) + Engine::Math::Distance(p, b), chain + 1e-3f) << step;
    });
  }
  EXPECT_LT(longest, rest * 2.f) << "bounded stretch";
  // The box hangs from the wall by the rope: it swung down and in, and is held.
  const Vector3 box = t.box->position();
  EXPECT_LT(box.y, 6.f);
  EXPECT_LT(Engine::Math::Distance(box, t.AnchorB()), rest * 2.f);
  EXPECT_TRUE(Near(t.AnchorA(), t.box->transform()->TransformPoint(Vector3(0.25f, 0.f, 0.f)), 0.05f)) << "the anchor stays fixed to the box";
  EXPECT_LT(Engine::Math::Magnitude(t.box->velocity()), 1.f) << "and it settles";
}

TEST(RopePhysics, AttractionPullsTheRopeTautTowardItsRestLength) {
  Tied loose(kLoose, kTaut, false);
  loose.box->SetDrag(3.f);
  Frames(500);
  const float slack = loose.ChainLength();
  Engine::Statics::ResetAll();
  Tied pulled(kLoose, kTaut, true);
  pulled.box->SetDrag(3.f);  // so that its swing dies down within the run
  Frames(500);  // the blend is full after 2 s; then it settles
  const float taut = pulled.ChainLength();
  EXPECT_GT(slack, 11.f * 2.f) << "soft springs stretch far under the box";
  EXPECT_LT(taut, slack * 0.5f);
  EXPECT_LT(taut, 11.f * 1.3f) << "near its rest length";
  EXPECT_GT(taut, 11.f) << "a chain hanging a box is never shorter than its links";
  EXPECT_LT(pulled.box->position().y, 6.f) << "the box hangs from it";
}

TEST(RopePhysics, TwoRunsGiveTheSamePositionsStepForStep) {
  auto run = [] {
    Tied t(kLoose, kTaut, true);
    std::vector<Vector3> poses;
    for (int step = 0; step < 200; ++step) {
      Frames(1);
      for (const Vector3& p : t.Positions()) poses.push_back(p);
    }
    return poses;
  };
  const std::vector<Vector3> first = run();
  Engine::Statics::ResetAll();
  const std::vector<Vector3> second = run();
  ASSERT_EQ(first.size(), second.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_NE(first.front(), first[first.size() - 12]) << "and it moved";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Ropes::Test
