/*
 * Tests how components are found by class or by plain interface: on one object, up through
 * parents, down through children and across the loaded scenes. Small hierarchies with known
 * answers check that activity, destruction, scene membership and hierarchy order are respected,
 * and that repeated lookups keep giving the same pointers. A seeded run of random edits then
 * compares the scene-wide search after each step with a direct walk from the scene roots. One test
 * covers inherited scale instead.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

// Interfaces that are not components, as gameplay code declares them.
class IDamagable {
 public:
  virtual ~IDamagable() = default;
  virtual int Team() const = 0;
};
class IAgent {
 public:
  // Neither Component nor IDamagable is a base of this interface, so getting here from one of them
  // takes a cast across the complete object.
  virtual ~IAgent() = default;
};

struct Body : Component, IDamagable {
  int team = 0;
  int Team() const override { return team; }
};
struct Limb : Component, IDamagable, IAgent {
  // The fixed 7 tells a Limb from a Body, whose team starts at 0 and can be set.
  int Team() const override { return 7; }
};
struct Plain : Component {};

SceneObject* Child(SceneObject* parent, const char* name) {
  // The object is made in the parent's scene first and attached second. The false argument tells
  // SetParent not to keep the world pose, so the local values stay as they are.
  SceneObject* o = SceneObject::Create(name, parent->scene());
  o->transform()->SetParent(parent->transform(), false);
  return o;
}

std::vector<std::string> Names(const std::vector<IDamagable*>& found) {
  std::vector<std::string> out;
  // Names are compared rather than pointers, so that a failure prints readable text and the order
  // is checked too. The list must hold only components, as the result of the cross cast is used
  // without a test.
  for (IDamagable* d : found) out.push_back(dynamic_cast<Component*>(d)->gameObject()->name());
  return out;
}

TEST(LookupsTest, InterfacesAreFoundInParentsChildrenAndOnTheObject) {
  // root (Body) > arm (Plain, Limb) > hand (Plain) ; root > leg (Limb, inactive)
  SceneObject* root = SceneObject::Create("root");
  root->AddComponent<Body>()->team = 3;
  SceneObject* arm = Child(root, "arm");
  arm->AddComponent<Plain>();
  Limb* armLimb = arm->AddComponent<Limb>();
  SceneObject* hand = Child(arm, "hand");
  Plain* handPlain = hand->AddComponent<Plain>();
  SceneObject* leg = Child(root, "leg");
  leg->AddComponent<Limb>();
  leg->SetActive(false);

  // The hand carries just a Plain, which implements no interface, and this lookup does not climb
  // to the arm.
  EXPECT_EQ(handPlain->GetComponent<IDamagable>(), nullptr);
  EXPECT_EQ(handPlain->GetComponentInParent<IDamagable>(), static_cast<IDamagable*>(armLimb)) << "nearest first";
  EXPECT_EQ(handPlain->GetComponentInParent<IAgent>(), static_cast<IAgent*>(armLimb));
  EXPECT_EQ(Names(handPlain->GetComponentsInParent<IDamagable>()), (std::vector<std::string>{"arm", "root"}));
  EXPECT_EQ(root->GetComponentInChildren<IAgent>(), static_cast<IAgent*>(armLimb));
  EXPECT_EQ(Names(root->GetComponentsInChildren<IDamagable>()), (std::vector<std::string>{"root", "arm"}))
      << "the inactive leg is skipped";
  EXPECT_EQ(Names(root->GetComponentsInChildren<IDamagable>(true)), (std::vector<std::string>{"root", "arm", "leg"}));
  EXPECT_EQ(arm->GetComponents<IDamagable>().size(), 1u);

  // A parent that is inactive is passed over, unless asked for.
  SceneObject* foot = Child(leg, "foot");
  // The leg holds the sole IAgent above the foot, since the root has only a Body, so passing over
  // the leg leaves nothing to find.
  EXPECT_EQ(foot->GetComponentInParent<IAgent>(), nullptr);
  EXPECT_NE(foot->GetComponentInParent<IAgent>(true), nullptr);

  // A destroyed component reads as gone at once.
  Destroy(armLimb);
  EXPECT_EQ(handPlain->GetComponentInParent<IAgent>(), nullptr);
  // With the arm's Limb gone, the search climbs on to the root's Body, whose team was set to 3.
  EXPECT_EQ(handPlain->GetComponentInParent<IDamagable>()->Team(), 3);
}

TEST(LookupsTest, FindObjectsOfTypeWalksEveryLoadedScene) {
  // Each entry pairs a scene name with a function that fills the scene when it is loaded.
  SceneManager::SetBuildList({{"first",
                               [](Scene s) {
                                 SceneObject* a = SceneObject::Create("first.a", s);
                                 a->AddComponent<Body>();
                                 Child(a, "first.a.child")->AddComponent<Limb>();
                                 SceneObject* off = SceneObject::Create("first.off", s);
                                 off->AddComponent<Body>();
                                 off->SetActive(false);
                               }},
                              {"second", [](Scene s) { SceneObject::Create("second.b", s)->AddComponent<Body>(); }}});
  SceneManager::LoadScene("first");
  SceneManager::LoadScene("second", LoadSceneMode::Additive);
  SceneObject* kept = SceneObject::Create("kept");
  kept->AddComponent<Limb>();
  DontDestroyOnLoad(kept);
  SceneObject* gone = SceneObject::Create("gone");
  gone->AddComponent<Body>();
  Destroy(gone);
  // Not in a loaded scene: an object of an unloaded scene is being destroyed.
  Scene third = SceneManager::CreateScene("third");
  SceneObject::Create("third.c", third)->AddComponent<Body>();
  SceneManager::UnloadSceneAsync(third);
  // The frame comes between the requests above and the searches below, so that pending destruction
  // and unloading can take their course.
  Player::Current().RunFrame();

  EXPECT_EQ(Names(FindObjectsOfType<IDamagable>()),
            (std::vector<std::string>{"first.a", "first.a.child", "second.b", "kept"}))
      << "load order, hierarchy order, the persistent scene last";
  EXPECT_EQ(Names(FindObjectsOfType<IDamagable>(true)),
            (std::vector<std::string>{"first.a", "first.a.child", "first.off", "second.b", "kept"}));
  std::vector<Limb*> limbs;
  FindObjectsOfType(limbs);
  // One Limb sits on first.a.child and the other on kept.
  EXPECT_EQ(limbs.size(), 2u);
  FindObjectsOfType(limbs);
  EXPECT_EQ(limbs.size(), 2u) << "the list is filled afresh";
}

TEST(LookupsTest, AnObjectMadeAChildAndARootAgainStaysInItsParentsScene) {
  Scene level = SceneManager::CreateScene("level");
  Scene other = SceneManager::CreateScene("other");
  SceneObject* gun = SceneObject::Create("gun", level);
  SceneObject* rope = SceneObject::Create("rope", other);
  Child(rope, "segment");
  // Attaching the rope under the gun takes it and its segment from other into level. Detaching it
  // then makes it a second root of level and does not send it back.
  rope->transform()->SetParent(gun->transform());
  rope->transform()->SetParent(nullptr);
  EXPECT_EQ(rope->scene(), level);
  EXPECT_EQ(rope->transform()->Find("segment")->gameObject()->scene(), level);
  EXPECT_EQ(level.GetRootGameObjects(), (std::vector<SceneObject*>{gun, rope}));
  EXPECT_EQ(other.rootCount(), 0);

  // The handle reads as false once its object is destroyed, which shows which of the two unloads
  // took the rope along.
  Ref<SceneObject> ropeRef(rope);
  SceneManager::UnloadSceneAsync(other);
  Player::Current().RunFrames(2);
  EXPECT_TRUE(ropeRef) << "unloading the scene it came from leaves it";
  SceneManager::UnloadSceneAsync(level);
  Player::Current().RunFrames(2);
  EXPECT_FALSE(ropeRef) << "it goes with its parent's scene";
}

TEST(LookupsTest, LossyScaleMultipliesTheParentsScales) {
  SceneObject* root = SceneObject::Create("root");
  root->transform()->SetLocalScale(Vector3(2.f, 2.f, 2.f));
  SceneObject* mid = Child(root, "mid");
  mid->transform()->SetLocalScale(Vector3(0.5f, 3.f, 1.f));
  SceneObject* leaf = Child(mid, "leaf");
  leaf->transform()->SetLocalScale(Vector3(4.f, 1.f, 0.25f));
  // Scales multiply per axis: mid is (2 * 0.5, 2 * 3, 2 * 1) = (1, 6, 2), and leaf multiplies that
  // by its own (4, 1, 0.25).
  EXPECT_EQ(mid->transform()->lossyScale(), Vector3(1.f, 6.f, 2.f));
  EXPECT_EQ(leaf->transform()->lossyScale(), Vector3(4.f, 6.f, 0.5f));
  // Kept across a move that keeps the world pose.
  leaf->transform()->SetParent(root->transform(), true);
  EXPECT_EQ(leaf->transform()->lossyScale(), Vector3(4.f, 6.f, 0.5f));
  // The local scale is worked out anew against the root alone: (4, 6, 0.5) divided by 2 gives (2,
  // 3, 0.25).
  EXPECT_EQ(leaf->transform()->localScale(), Vector3(2.f, 3.f, 0.25f));
}

// A subclass with no registration of its own shares its base's engine type.
struct Armoured : Body {};

TEST(LookupsTest, RepeatedLookupsAnswerAsTheFirstDid) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Plain>();
  Body* body = o->AddComponent<Body>();
  Armoured* armoured = o->AddComponent<Armoured>();
  // Round 0 asks each question for the first time. The later rounds must agree with it, including
  // the null for an interface that no component here implements.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o->GetComponents<Body>(), (std::vector<Body*>{body, armoured}));
    EXPECT_EQ(o->GetComponent<Armoured>(), armoured) << "not the base it shares an engine type with";
    EXPECT_EQ(o->GetComponents<IDamagable>().size(), 2u);
    EXPECT_EQ(o->GetComponent<IAgent>(), nullptr);
    EXPECT_EQ(o->GetComponents<Component>().size(), 4u) << "the transform too";
  }
}

TEST(LookupsTest, RememberedCastsLandOnTheInterfaceItself) {
  // IAgent sits after Component and IDamagable in a Limb: a remembered cast
  // must move the pointer as dynamic_cast does, on every object of the class.
  std::vector<Limb*> limbs;
  for (int i = 0; i < 3; ++i) limbs.push_back(SceneObject::Create("limb")->AddComponent<Limb>());
  for (int round = 0; round < 2; ++round)
    for (Limb* limb : limbs) {
      SCOPED_TRACE(round);
      EXPECT_EQ(limb->GetComponent<IAgent>(), dynamic_cast<IAgent*>(limb));
      EXPECT_EQ(limb->GetComponent<IDamagable>(), dynamic_cast<IDamagable*>(limb));
      ASSERT_NE(limb->GetComponent<IDamagable>(), nullptr);
      EXPECT_EQ(limb->GetComponent<IDamagable>()->Team(), 7);
    }
  std::vector<IAgent*> agents;
  FindObjectsOfType(agents);
  ASSERT_EQ(agents.size(), 3u);
  // This pairs agents with limbs by index, so it depends on the search returning the objects in
  // the order they were created.
  for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(agents[i], dynamic_cast<IAgent*>(limbs[i]));
}

}  // namespace

namespace {

// What FindObjectsOfType answers by definition: the walk over the loaded
// scenes' roots, in order, through objects active in the hierarchy.
template <typename T>
std::vector<T*> Walked(bool includeInactive) {
  std::vector<T*> out;
  // The list is copied before LoadedRoots is cleared, so the loop does not depend on what happens
  // to it during the lookups.
  std::vector<SceneObject*> roots = detail::LoadedRoots();
  detail::LoadedRoots().clear();
  // Roots marked as destroyed are passed over. The results of the rest gather in the same vector,
  // which keeps them in root order.
  for (SceneObject* root : roots)
    if (!root->destroyed()) root->GetComponentsInChildren(out, includeInactive);
  return out;
}

template <typename T>
void ExpectFoundAsWalked(const char* what) {
  // Vectors are compared element by element, so order and duplicates count as well as content. A
  // failed ASSERT leaves just this helper, and the caller goes on with its next step.
  for (bool inactive : {false, true}) {
    SCOPED_TRACE(std::string(what) + (inactive ? ", inactive too" : ""));
    std::vector<T*> found;
    FindObjectsOfType(found, inactive);
    ASSERT_EQ(found, Walked<T>(inactive));
  }
}

TEST(LookupsTest, FindObjectsOfTypeAnswersAsTheWalkThroughRandomChanges) {
  // The fixed seed repeats the same sequence of edits on each run, so a failing step number can be
  // reproduced.
  std::mt19937 random(20261231);
  // Gives 0 to n - 1. It must not be called with 0, which is why callers check for an empty list
  // first.
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Objects are made in the prefab scene as well, so the search and the walk must also agree on
  // how those are treated.
  std::vector<Scene> scenes{SceneManager::CreateScene("one"), SceneManager::CreateScene("two"),
                            SceneManager::PrefabScene()};
  // Entries stay in the list after their object is destroyed. Holding handles lets Get report null
  // for them, and the cases below test o for that reason.
  std::vector<Ref<SceneObject>> objects;
  const auto anyObject = [&]() -> SceneObject* {
    if (objects.empty()) return nullptr;
    return objects[pick(objects.size())].Get();
  };
  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE(step);
    SceneObject* o = anyObject();
    // Creation has two of the 13 outcomes, while destroying an object needs a second roll and
    // comes up about once in 39 steps, so the world tends to grow. The default case is 12 alone
    // and runs a frame about once in 52 steps, which lets many edits pile up in between.
    switch (pick(13)) {
      case 0:
      case 1:
        objects.emplace_back(SceneObject::Create("o" + std::to_string(step), scenes[pick(scenes.size())]));
        break;
      case 2:
        if (o) objects.emplace_back(Child(o, "child"));
        break;
      case 3:
        if (o) o->AddComponent<Body>();
        break;
      case 4:
        if (o) o->AddComponent<Limb>();
        break;
      case 5:
        if (o) pick(2) ? (void)o->AddComponent<Armoured>() : (void)o->AddComponent<Plain>();
        break;
      case 6:
        if (o) o->SetActive(!o->activeSelf());
        break;
      case 7:
        // The chosen parent can be o itself or one of its descendants, so SetParent is also asked
        // for moves that would form a cycle.
        if (SceneObject* p = anyObject(); o && pick(3) != 0)
          o->transform()->SetParent(p ? p->transform() : nullptr, false);
        else if (o)
          o->transform()->SetParent(nullptr, false);
        break;
      case 8:
        if (o && pick(3) == 0) Destroy(o);
        break;
      case 9:
        if (o && !o->components().empty() && pick(2) == 0) {
          Component* c = o->components()[pick(o->components().size())].get();
          // The transform is spared because other steps use it on a living object without
          // checking.
          if (c != o->transform()) Destroy(c);
        }
        break;
      case 10:
        if (o && pick(4) == 0) DontDestroyOnLoad(o);
        break;
      case 11:
        if (o) o->transform()->SetAsFirstSibling();
        break;
      default:
        if (pick(4) == 0) Player::Current().RunFrame();
        break;
    }
    ExpectFoundAsWalked<IDamagable>("interface");
    ExpectFoundAsWalked<Body>("class and subclass");
    ExpectFoundAsWalked<Plain>("class");
    ExpectFoundAsWalked<Component>("every component");
  }
  // An object the walk meets twice over would show up once here and twice there.
  EXPECT_GT(FindObjectsOfType<Component>(true).size(), 50u) << "the changes built a sizeable world";
}

}  // namespace
