// The cached world pose against the pose walked up the parents from the
// local values: after every kind of change, every transform of a small tree
// must read the same bits as the walk.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/scene_object.hpp"

using namespace Engine;

namespace {

// The pose composed by walking up the parents, as a transform defines it.
struct Walked {
  Matrix4x4 toWorld{1.f};
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  Vector3 scale{1.f};
};

Walked Walk(const Transform* t) {
  const Matrix4x4 local = glm::translate(Matrix4x4(1.f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                          glm::scale(Matrix4x4(1.f), t->localScale());
  if (!t->parent()) return {local, t->localPosition(), t->localRotation(), t->localScale()};
  const Walked p = Walk(t->parent());
  return {p.toWorld * local, Vector3(p.toWorld * Vector4(t->localPosition(), 1.f)), p.rotation * t->localRotation(),
          p.scale * t->localScale()};
}

void ExpectSameAsWalk(const std::vector<SceneObject*>& objects, const std::string& after) {
  for (SceneObject* o : objects) {
    const Transform* t = o->transform();
    const Walked w = Walk(t);
    SCOPED_TRACE(after + ", " + o->name());
    EXPECT_EQ(t->localToWorldMatrix(), w.toWorld);
    EXPECT_EQ(t->worldToLocalMatrix(), glm::inverse(w.toWorld));
    EXPECT_EQ(t->position(), w.position);
    EXPECT_EQ(t->rotation(), w.rotation);
    EXPECT_EQ(t->lossyScale(), w.scale);
  }
}

}  // namespace

TEST(TransformCacheTest, EveryChangeReachesTheReadsBelowIt) {
  // root - a - b - c, root - d; every read fills the caches before the next change.
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  SceneObject* c = SceneObject::Create("c");
  SceneObject* d = SceneObject::Create("d");
  a->transform()->SetParent(root->transform(), false);
  b->transform()->SetParent(a->transform(), false);
  c->transform()->SetParent(b->transform(), false);
  d->transform()->SetParent(root->transform(), false);
  const std::vector<SceneObject*> all{root, a, b, c, d};
  for (SceneObject* o : all) {
    o->transform()->SetLocalPosition(Vector3(1.f, 0.5f, -2.f));
    o->transform()->SetLocalEulerAngles(Vector3(10.f, 25.f, -5.f));
    o->transform()->SetLocalScale(Vector3(1.f, 2.f, 0.5f));
  }
  ExpectSameAsWalk(all, "built");

  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"root moved", [&] { root->transform()->SetLocalPosition(Vector3(3.f, -1.f, 7.f)); }},
      {"a turned", [&] { a->transform()->SetLocalRotation(Math::Euler(Vector3(0.f, 90.f, 30.f))); }},
      {"a scaled", [&] { a->transform()->SetLocalScale(Vector3(2.f, 2.f, 3.f)); }},
      {"b placed in the world", [&] { b->transform()->SetPosition(Vector3(-4.f, 2.f, 1.f)); }},
      {"b turned in the world", [&] { b->transform()->SetRotation(Math::Euler(Vector3(45.f, 0.f, 0.f))); }},
      {"c moved by Euler angles", [&] { c->transform()->SetEulerAngles(Vector3(5.f, 6.f, 7.f)); }},
      {"root translated", [&] { root->transform()->Translate(Vector3(1.f, 1.f, 1.f)); }},
      {"a rotated in itself", [&] { a->transform()->Rotate(Vector3(0.f, 15.f, 0.f)); }},
      {"a rotated in the world", [&] { a->transform()->Rotate(Vector3(1.f, 0.f, 0.f), 20.f, Transform::Space::World); }},
      {"d looks at c", [&] { d->transform()->LookAt(c->transform()->position()); }},
      {"b moved to d keeping its pose", [&] { b->transform()->SetParent(d->transform(), true); }},
      {"d moved with b below", [&] { d->transform()->SetLocalPosition(Vector3(0.f, 9.f, 0.f)); }},
      {"c moved to a keeping its local values", [&] { c->transform()->SetParent(a->transform(), false); }},
      {"c made a root", [&] { c->transform()->SetParent(nullptr, true); }},
      {"root's children detached", [&] { root->transform()->DetachChildren(); }},
      {"a under c", [&] { a->transform()->SetParent(c->transform(), false); }},
      {"c moved with a below", [&] { c->transform()->SetPositionAndRotation(Vector3(2.f), Quaternion(1.f, 0.f, 0.f, 0.f)); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectSameAsWalk(all, what);
  }
}

TEST(TransformCacheTest, ChangesBetweenReadsOfAnUpperTransformStillReachTheLowerOne) {
  // A parent read (clean) while its child stays unread, then moved twice:
  // the child must see the last move.
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(Vector3(0.f, 0.f, 1.f));
  EXPECT_EQ(child->transform()->position(), Vector3(0.f, 0.f, 1.f));
  parent->transform()->SetLocalPosition(Vector3(1.f, 0.f, 0.f));
  EXPECT_EQ(parent->transform()->position(), Vector3(1.f, 0.f, 0.f));
  parent->transform()->SetLocalPosition(Vector3(2.f, 0.f, 0.f));
  EXPECT_EQ(parent->transform()->position(), Vector3(2.f, 0.f, 0.f));
  EXPECT_EQ(child->transform()->position(), Vector3(2.f, 0.f, 1.f));
  EXPECT_EQ(child->transform()->InverseTransformPoint(Vector3(2.f, 0.f, 1.f)), Vector3(0.f));
}

// The chain version (what physics compares to tell a moved chain) reaches the
// newest version for the changed transform and everything below it, and for
// nothing else, after every kind of change, whatever was read before it (the
// world poses only, the chain versions only, both or nothing): each is kept
// clean by readers of its own, so a mark must not stop at one that is dirty.
TEST(TransformCacheTest, ChainVersionGrowsForTheChangedTransformAndEverythingBelowIt) {
  struct Tree {
    Transform* root;
    Transform* a;
    Transform* b;
    Transform* c;
    Transform* d;
  };
  struct Change {
    const char* what;
    Transform* Tree::*changed;  // the transform that changes
    std::function<void(Tree&)> apply;
  };
  const std::vector<Change> changes{
      {"local position", &Tree::a, [](Tree& t) { t.a->SetLocalPosition(Vector3(0.f, 3.f, 0.f)); }},
      {"local rotation", &Tree::b, [](Tree& t) { t.b->SetLocalRotation(Math::Euler(Vector3(0.f, 30.f, 0.f))); }},
      {"local scale", &Tree::root, [](Tree& t) { t.root->SetLocalScale(Vector3(2.f)); }},
      {"world position", &Tree::c, [](Tree& t) { t.c->SetPosition(Vector3(1.f, 2.f, 3.f)); }},
      {"world rotation", &Tree::d, [](Tree& t) { t.d->SetRotation(Math::Euler(Vector3(10.f, 0.f, 0.f))); }},
      {"rotated", &Tree::a, [](Tree& t) { t.a->Rotate(Vector3(0.f, 0.f, 1.f), 15.f); }},
      {"looks at", &Tree::b, [](Tree& t) { t.b->LookAt(Vector3(5.f, 0.f, 0.f)); }},
      {"re-parented keeping its pose", &Tree::b, [](Tree& t) { t.b->SetParent(t.d, true); }},
      {"re-parented keeping its local values", &Tree::a, [](Tree& t) { t.a->SetParent(t.d, false); }},
      {"made a root", &Tree::b, [](Tree& t) { t.b->SetParent(nullptr, true); }},
  };
  constexpr int kWorldPoses = 1, kChainVersions = 2;  // what is read before the change
  for (const int read : {0, kWorldPoses, kChainVersions, kWorldPoses | kChainVersions}) {
    for (const Change& change : changes) {
      // root - a - b - c, root - d; made anew for each change.
      auto make = [](const char* name) { return SceneObject::Create(name)->transform(); };
      Tree t{make("root"), make("a"), make("b"), make("c"), make("d")};
      t.a->SetParent(t.root, false);
      t.b->SetParent(t.a, false);
      t.c->SetParent(t.b, false);
      t.d->SetParent(t.root, false);
      for (Transform* n : {t.root, t.a, t.b, t.c, t.d}) n->SetLocalPosition(Vector3(0.f, 1.f, 0.5f));
      for (Transform* n : {t.root, t.a, t.b, t.c, t.d}) {
        if (read & kWorldPoses) (void)n->position();
        if (read & kChainVersions) (void)n->chainVersion();
      }
      change.apply(t);
      const Transform* changed = t.*change.changed;
      const std::uint64_t newest = changed->version();
      for (const Transform* n : {t.root, t.a, t.b, t.c, t.d}) {
        SCOPED_TRACE(std::string(change.what) + ", read " + std::to_string(read) + ", " + n->gameObject()->name());
        if (n->IsChildOf(changed)) {
          EXPECT_EQ(n->chainVersion(), newest);
        } else {
          EXPECT_LT(n->chainVersion(), newest);
        }
      }
    }
  }
}

// The world matrix must keep the bits of translate * mat4_cast * scale
// composed down the parents, zero signs included, for ordinary poses and for
// the ones a shorter composition gets wrong: axis-aligned turns (zeros in the
// axes), negative zeros, negative and zero scales, huge and non-finite values.
TEST(TransformCacheTest, WorldMatrixKeepsTheBitsOfTheFullProduct) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Local {
    Vector3 p;
    Quaternion q;
    Vector3 s;
  };
  const Quaternion turned = glm::normalize(Quaternion(0.9f, 0.3f, -0.2f, 0.25f));
  const Quaternion other = glm::normalize(Quaternion(-0.4f, 0.7f, 0.5f, -0.3f));
  const Local cases[] = {
      {{1.5f, -2.f, 0.25f}, turned, {1.f, 1.f, 1.f}},
      {{-0.f, 0.f, -0.f}, other, {1.f, 1.f, 1.f}},
      {{0.3f, 0.f, -7.f}, turned, {-1.f, 2.f, 0.5f}},
      {{0.f, 0.f, 0.f}, Quaternion(1.f, 0.f, 0.f, 0.f), {1.f, 1.f, 1.f}},
      {{-2.f, -0.f, 3.f}, Quaternion(1.f, 0.f, 0.f, 0.f), {1.f, 1.f, 1.f}},
      {{-2.f, -0.f, 3.f}, Quaternion(1.f, -0.f, 0.f, -0.f), {1.f, 1.f, 1.f}},
      {{-2.f, 0.5f, 3.f}, Quaternion(1.f, 0.f, 0.f, 0.f), {1.f, -1.f, 2.f}},
      {{-2.f, 0.5f, 3.f}, Quaternion(-1.f, 0.f, 0.f, 0.f), {1.f, 1.f, 1.f}},
      {{2.f, 1.f, 0.f}, Quaternion(0.f, -0.f, 1.f, 0.f), {1.f, -1.f, 1.f}},
      {{2.f, 1.f, 0.f}, Math::Euler(Vector3(0.f, 90.f, 0.f)), {-0.f, 1.f, 1.f}},
      {{1.f, 2.f, 3.f}, other, {0.f, 1.f, 1.f}},
      {{1e30f, -1e30f, 3.f}, turned, {1e20f, 1e20f, 1e-30f}},
      {{1.f, 2.f, 3.f}, other, {1e-40f, 1.f, 1.f}},
      {{inf, 0.f, 1.f}, turned, {1.f, 1.f, 1.f}},
      {{1.f, 0.f, 1.f}, turned, {nan, 1.f, 1.f}},
      {{1.f, 0.f, 1.f}, Quaternion(nan, 0.f, 0.f, 0.f), {1.f, 1.f, 1.f}},
      {{-3.f, 0.5f, 4.f}, Quaternion(2.f, 1.f, -1.f, 0.5f), {1.f, 3.f, 1.f}},
  };
  const auto same = [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Each case alone, under an ordinary parent and over an ordinary child.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* middle = SceneObject::Create("middle");
    SceneObject* child = SceneObject::Create("child");
    middle->transform()->SetParent(parent->transform(), false);
    child->transform()->SetParent(middle->transform(), false);
    parent->transform()->SetLocalPosition({0.5f, -1.f, 2.f});
    parent->transform()->SetLocalRotation(other);
    child->transform()->SetLocalPosition({0.1f, 0.2f, -0.3f});
    child->transform()->SetLocalRotation(turned);
    for (Transform* t : {parent->transform(), middle->transform()}) {
      t->SetLocalPosition(cases[i].p);
      t->SetLocalRotation(cases[i].q);
      t->SetLocalScale(cases[i].s);
      for (const SceneObject* o : {parent, middle, child}) {
        SCOPED_TRACE("case " + std::to_string(i) + ", " + o->name());
        const Walked w = Walk(o->transform());
        const Matrix4x4 m = o->transform()->localToWorldMatrix();
        EXPECT_TRUE(same(m, w.toWorld));
        const Vector3 p = o->transform()->position();
        EXPECT_EQ(std::memcmp(&p, &w.position, sizeof p), 0);
      }
    }
    DestroyImmediate(parent);
  }
}
