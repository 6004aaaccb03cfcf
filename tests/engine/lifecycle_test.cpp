/*
 * Checks when the engine calls a component's lifecycle methods, and how destruction, time and
 * hierarchy changes affect them. Most tests build objects, run whole frames through the player,
 * and compare either a log of callback names or plain counters. The log belongs to the fixture and
 * is reached through a global pointer that is set only while a fixture test runs. Destroy takes
 * effect on handles at once, but teardown callbacks and the release of memory wait for the next
 * frame run, so the order of Destroy, Frame and the checks matters. The tests at the end use no
 * fixture and declare their own component types.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/internal/time_state.hpp"
#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

// Points at the running fixture's log and is null otherwise. Recorders check it before writing, so
// one that outlives its test does not touch a vector that is gone.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  // On an active object outside a build, AddComponent runs Awake and OnEnable before it returns.
  // Those two are then logged under the default tag, even if a test sets another one on the next
  // line.
  std::string tag = "R";
  int order = 0;
  int ExecutionOrder() const override { return order; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(tag + "." + what);
  }
};

// Throws on every update, so the number of logged exceptions equals the number of frames in which
// it was still called.
class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

// Counts frame updates and fixed steps apart, because one frame may run several fixed steps or
// none.
class Counter : public Component {
 public:
  int updates = 0;
  int fixed = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  void Frame() { Player::Current().RunFrame(); }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CallbacksRunInOrderAcrossFrames) {
  SceneObject* obj = SceneObject::Create("a");
  obj->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  calls.clear();
  Frame();
  // Only the two ends are compared, since the frame may run some fixed updates between Start and
  // Update. The size check also keeps the index below from wrapping under zero.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "R.Start");
  EXPECT_EQ(calls.back(), "R.Update");
  calls.clear();
  Frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.Start"), 0);
  calls.clear();
  Destroy(obj);
  EXPECT_TRUE(calls.empty()) << "teardown waits for the end of the frame";
  Frame();
  ASSERT_GE(calls.size(), 2u);
  // Teardown is read from the end of the log because the object may still get other callbacks
  // earlier in the same frame.
  EXPECT_EQ(calls[calls.size() - 2], "R.OnDisable");
  EXPECT_EQ(calls.back(), "R.OnDestroy");
}

// Shows another object from its Awake, as a tab strip shows its first page.
class Shower : public Recorder {
 public:
  // Has to be set before Awake runs, which works here because the build holds Awake back until
  // EndBuild. While it is null, this class behaves like a plain Recorder.
  SceneObject* target = nullptr;
  void Awake() override {
    Recorder::Awake();
    if (target) target->SetActive(true);
  }
};

TEST_F(LifecycleTest, ABuildWakesEverythingInHierarchyOrderBeforeEnablingAnything) {
  World& world = World::Get();
  // Until EndBuild, added components get no callbacks. That leaves time to set the tags, switch
  // the page off and give the strip its target.
  world.BeginBuild();
  auto* root = SceneObject::Create("root");
  // The last argument only carries a type: T is deduced from a null pointer that is never
  // dereferenced.
  auto make = [&](const char* name, Transform* parent, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    auto* object = SceneObject::Create(name);
    object->transform()->SetParent(parent, false);
    auto* component = object->AddComponent<T>();
    component->tag = name;
    return component;
  };
  auto* strip = make("strip", root->transform(), static_cast<Shower*>(nullptr));
  auto* page = make("page", root->transform(), static_cast<Recorder*>(nullptr));
  make("child", page->transform(), static_cast<Recorder*>(nullptr));
  make("manager", root->transform(), static_cast<Recorder*>(nullptr));
  // The page and its child are inactive when the build ends, so it is the strip's Awake that
  // brings them in. They still take their places in hierarchy order, ahead of the manager.
  page->gameObject()->SetActive(false);
  strip->target = page->gameObject();
  world.EndBuild();
  EXPECT_EQ(calls, (std::vector<std::string>{"strip.Awake", "page.Awake", "child.Awake", "manager.Awake",
                                             "strip.OnEnable", "page.OnEnable", "child.OnEnable",
                                             "manager.OnEnable"}))
      << "the page shown from the strip's Awake is enabled after every Awake of the build";
  calls.clear();
  page->gameObject()->SetActive(false);
  page->gameObject()->SetActive(true);
  // The whole subtree is disabled before any of it is enabled again, parent first both times. No
  // Awake appears, because these components have already had theirs.
  EXPECT_EQ(calls, (std::vector<std::string>{"page.OnDisable", "child.OnDisable", "page.OnEnable", "child.OnEnable"}))
      << "outside a build, activation wakes and enables at once, as before";
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
  SceneObject* obj = SceneObject::Create("a");
  // Deactivating comes before AddComponent. On an active object, Awake and OnEnable would already
  // have run.
  obj->SetActive(false);
  obj->AddComponent<Recorder>();
  Frame();
  EXPECT_TRUE(calls.empty());
  obj->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls.front(), "R.Start");
  calls.clear();
  obj->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"R.OnDisable"}));
  calls.clear();
  obj->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"R.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithParent) {
  SceneObject* parent = SceneObject::Create("p");
  SceneObject* child = SceneObject::Create("c");
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  // The child itself was never switched off. Its inactive parent alone is enough to hold back
  // Awake and OnEnable.
  child->AddComponent<Recorder>()->tag = "C";
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, LowerExecutionOrderRunsFirst) {
  SceneObject* obj = SceneObject::Create("a");
  auto* late = obj->AddComponent<Recorder>();
  late->tag = "B";
  auto* early = obj->AddComponent<Recorder>();
  early->tag = "A";
  // The component added second gets the lower order, so running in the order of addition would
  // give B before A and fail. The order is set after AddComponent and must still count in the next
  // frame.
  early->order = -1;
  calls.clear();
  Frame();
  std::vector<std::string> updates;
  // "FixedUpdate" also contains "Update", so it is filtered out by name. The number of fixed steps
  // in the frame then has no effect on the result.
  for (auto& c : calls)
    if (c.find("Update") != std::string::npos && c.find("Fixed") == std::string::npos) updates.push_back(c);
  EXPECT_EQ(updates, (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  SceneObject* obj = SceneObject::Create("a");
  auto* r = obj->AddComponent<Recorder>();
  r->SetEnabled(false);
  calls.clear();
  Frame();
  Frame();
  // Passes whether OnDisable is sent inside SetEnabled, and so cleared above, or during a later
  // frame. What it rules out is a Start or an update while the component is disabled.
  EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"R.OnDisable"});
  calls.clear();
  r->SetEnabled(true);
  Frame();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "R.OnEnable");
  EXPECT_EQ(calls[1], "R.Start");
}

TEST_F(LifecycleTest, DestroyedHandlesReadNoneAtOnce) {
  SceneObject* obj = SceneObject::Create("a");
  auto* c = obj->AddComponent<Counter>();
  Ref<SceneObject> objRef(obj);
  Ref<Counter> compRef(c);
  SceneObject* child = SceneObject::Create("child");
  child->transform()->SetParent(obj->transform());
  Ref<SceneObject> childRef(child);
  Destroy(obj);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  // IsSet stays true for a handle whose target was destroyed, although the handle itself reads
  // false. This tells it apart from a handle that was never assigned.
  EXPECT_TRUE(objRef.IsSet());
  // The raw pointer may still be used here because the object's memory is not released before the
  // next frame.
  EXPECT_EQ(obj->GetComponent<Counter>(), nullptr) << "lookups skip destroyed components";
  Frame();
  EXPECT_EQ(World::Get().objectCount(), 0u);
  // A new object reusing the slot is not reached through the old handle.
  SceneObject* other = SceneObject::Create("b");
  EXPECT_FALSE(objRef);
  EXPECT_NE(objRef.Get(), other);
}

TEST_F(LifecycleTest, DereferencingAHandleThatReadsNoneThrows) {
  SceneObject* obj = SceneObject::Create("a");
  Ref<Counter> live(obj->AddComponent<Counter>());
  // Both counters sit on one object and only this one is destroyed, so the object and the live
  // handle stay valid for the checks at the end.
  Ref<Counter> dead(obj->AddComponent<Counter>());
  Destroy(dead.Get());
  Frame();  // memory released: a raw access would read freed memory
  // Each case: a handle, then the start and the end of its message (the
  // type's name sits between them).
  const struct {
    Ref<Counter> ref;
    std::string start, end;
  } cases[] = {
      {dead, "The object of type '", "Counter' has been destroyed but you are still trying to access it."},
      {Ref<Counter>(), "The reference to a ", "Counter is not set to an object."},
  };
  for (const auto& c : cases) {
    // Each handle is tried through both operators, as the arrow and the star must each make the
    // check.
    for (const bool arrow : {false, true}) {
      try {
        (void)(arrow ? c.ref->updates : (*c.ref).updates);
        ADD_FAILURE() << c.end;
      } catch (const NullReferenceError& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with(c.start) && what.ends_with(c.end)) << what;
      }
    }
  }
  // The single frame above gave exactly one update.
  EXPECT_EQ(live->updates, 1) << "a live handle reads through";
  EXPECT_EQ((*live).updates, 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  SceneObject* obj = SceneObject::Create("a");
  Ref<SceneObject> ref(obj);
  Destroy(obj, 0.5f);
  // The checks hold if a default frame advances scaled time by roughly 0.0143 to 0.025 seconds: 20
  // frames must stay under the 0.5 second delay, and 35 frames must reach it.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(ref);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ThrowingComponentDoesNotStopOthers) {
  LogCapture log;
  SceneObject* obj = SceneObject::Create("a");
  obj->AddComponent<Thrower>();
  // Added after the thrower with the same default order. An exception that ended the update pass
  // would leave this count short of two.
  auto* counter = obj->AddComponent<Counter>();
  Frame();
  Frame();
  EXPECT_EQ(counter->updates, 2);
  // One exception for each of the two frames: a component that throws stays enabled and is called
  // again.
  EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
  EXPECT_TRUE(log.Contains("std::runtime_error: boom", LogLevel::Exception));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtZeroScale) {
  SceneObject* obj = SceneObject::Create("a");
  auto* counter = obj->AddComponent<Counter>();
  Time::State::SetFixedDeltaTime(0.02f);
  // 10 frames of 0.1 s: 50 fixed steps.
  for (int i = 0; i < 10; ++i) Player::Current().RunFrame(0.1f);
  EXPECT_EQ(counter->fixed, 50);
  Time::SetTimeScale(0.f);
  for (int i = 0; i < 10; ++i) Player::Current().RunFrame(0.1f);
  EXPECT_EQ(counter->fixed, 50);
  // Ten frames at normal speed and ten at zero scale make 20 updates, while the fixed count stays
  // at 50.
  EXPECT_EQ(counter->updates, 20) << "frames still run while paused";
  Time::SetTimeScale(2.f);
  Player::Current().RunFrame(0.1f);
  // At double speed, a frame of 0.1 s adds 0.2 s of scaled time. That is ten more steps of 0.02 s,
  // from 50 to 60.
  EXPECT_EQ(counter->fixed, 60);
}

TEST_F(LifecycleTest, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
  struct Probe : Component {
    float seen = 0.f;
    void FixedUpdate() override { seen = Time::deltaTime(); }
  };
  auto* probe = SceneObject::Create("a")->AddComponent<Probe>();
  Player::Current().RunFrame(0.05f);
  // The probe starts at zero, so this also fails if the frame ran no fixed step at all. The next
  // check shows that the frame's own delta is back once the fixed steps are over.
  EXPECT_FLOAT_EQ(probe->seen, Time::fixedDeltaTime());
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
  SceneObject* obj = SceneObject::Create("a");
  auto* r = obj->AddComponent<Recorder>();
  Frame();
  calls.clear();
  Destroy(r);
  Frame();
  // The exact list also shows that a component already marked for destruction gets no further
  // update in the frame that tears it down.
  EXPECT_EQ(calls, (std::vector<std::string>{"R.OnDisable", "R.OnDestroy"}));
  EXPECT_EQ(obj->components().size(), 1u);  // the transform
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, LookupsRespectInactiveFlag) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child");
  child->transform()->SetParent(root->transform());
  auto* c = child->AddComponent<Counter>();
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(true), c);
  // The search upwards begins with the object itself: the counter found here sits on the child,
  // not on the root.
  EXPECT_EQ(child->GetComponentInParent<Counter>(true), c);
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 1u);
}

}  // namespace

namespace {

TEST(LifecycleEdgeTest, DestroyImmediateInsideCallbacksIsSafe) {
  struct SelfDestroyer : Engine::Component {
    bool inAwake = false;
    void Awake() override {
      if (inAwake) Engine::DestroyImmediate(gameObject());
    }
    // The object is destroyed in the middle of the update pass that is calling it. The pass must
    // still reach the other object and must not call this one in the second frame.
    void Update() override { Engine::DestroyImmediate(gameObject()); }
  };
  struct Counter2 : Engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  auto* first = Engine::SceneObject::Create("a")->AddComponent<SelfDestroyer>();
  (void)first;
  auto* other = Engine::SceneObject::Create("b")->AddComponent<Counter2>();
  Engine::Player::Current().RunFrame();
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(other->updates, 2);
  EXPECT_EQ(Engine::World::Get().objectCount(), 1u);
}

TEST(LifecycleEdgeTest, ChildrenJoinTheirParentsScene) {
  Engine::Scene a = Engine::SceneManager::CreateScene("a");
  Engine::Scene b = Engine::SceneManager::CreateScene("b");
  auto* parent = Engine::SceneObject::Create("p", b);
  auto* child = Engine::SceneObject::Create("c", a);
  auto* grandchild = Engine::SceneObject::Create("g", a);
  // The grandchild is attached while both are still in scene a. When the child then moves under a
  // parent in scene b, the change has to travel down the whole subtree.
  grandchild->transform()->SetParent(child->transform());
  child->transform()->SetParent(parent->transform());
  EXPECT_EQ(child->scene(), b);
  EXPECT_EQ(grandchild->scene(), b);
}

}  // namespace

namespace {

TEST(LifecycleEdgeTest, ReparentingSendsHierarchyMessages) {
  struct Listener : Engine::Component {
    // Has no initial value and every message writes through it, so make sets it before any
    // reparenting takes place.
    std::vector<std::string>* out;
    std::string tag;
    void OnBeforeTransformParentChanged() override { out->push_back(tag + ".before"); }
    void OnTransformParentChanged() override { out->push_back(tag + ".parent"); }
    void OnTransformChildrenChanged() override { out->push_back(tag + ".children"); }
  };
  std::vector<std::string> out;
  auto make = [&](const char* name) {
    auto* l = Engine::SceneObject::Create(name)->AddComponent<Listener>();
    l->out = &out;
    l->tag = name;
    return l;
  };
  auto* oldParent = make("old");
  auto* newParent = make("new");
  auto* child = make("child");
  auto* grandchild = make("grand");
  grandchild->transform()->SetParent(child->transform());
  child->transform()->SetParent(oldParent->transform());
  // Drops the messages sent while the hierarchy was put together, so that only the move from old
  // to new is compared.
  out.clear();
  child->transform()->SetParent(newParent->transform());
  // The moved subtree hears "before" from the top down, then "parent" in the same order. The old
  // parent is told of its lost child before the new one is told of its gain.
  EXPECT_EQ(out, (std::vector<std::string>{"child.before", "grand.before", "child.parent", "grand.parent",
                                           "old.children", "new.children"}));
}

}  // namespace
