/*
 * Drives waits, delayed calls, modules and singletons by running player frames by hand and looking
 * at what happened after each one. Callbacks write to locals captured by reference, and modules
 * append their calls to a vector reached through g_calls. An owner gathers the modules on its
 * object and children and takes them through Init, LateInit and, a frame later, DelayedInit.
 * Objects are also destroyed between frames to show which calls must then stay away.
 */
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/delayed_call.hpp"
#include "framework/core/modules.hpp"

using namespace Tarnwick::Core::Runtime;
using namespace Tarnwick::Common::Runtime;

namespace {

// An empty component that serves as the host the waits run on.
struct Host : Engine::Component {};
void Frame() { Engine::Player::Current().RunFrame(); }

TEST(WaitsTest, FramesCountExactly) {
  auto* host = Engine::SceneObject::Create("h")->AddComponent<Host>();
  const auto start = Engine::Time::frameCount();
  std::uint64_t at3 = 0, at1 = 0;
  bool now = false;
  // The longer wait is started first, so the order of starting cannot explain the order of
  // finishing. Each callback stores the frame it ran in.
  CoroutineExt::WaitForFrames(*host, 3, [&] { at3 = Engine::Time::frameCount(); });
  CoroutineExt::WaitForFrame(*host, [&] { at1 = Engine::Time::frameCount(); });
  CoroutineExt::WaitForFrames(*host, 0, [&] { now = true; });
  EXPECT_TRUE(now) << "zero frames calls back during the call";
  // One frame more than the longest wait, so a callback that came late would store start + 4 and
  // be noticed.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(at1, start + 1);
  EXPECT_EQ(at3, start + 3);
}

TEST(WaitsTest, StopClearsTheHandleAndTheCallbackNeverRuns) {
  auto* host = Engine::SceneObject::Create("h")->AddComponent<Host>();
  Engine::RoutineHandle empty;
  // Stopping a handle that was never started must do no harm.
  CoroutineExt::StopCoroutine(*host, empty);
  bool ran = false;
  auto handle = CoroutineExt::WaitForSeconds(*host, 0.1f, [&] { ran = true; });
  // The handle is passed as a variable because the call also empties it.
  CoroutineExt::StopCoroutine(*host, handle);
  EXPECT_FALSE(handle);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(ran);
}

TEST(WaitsTest, DelayedCallSurvivesASceneChange) {
  Engine::SceneManager::SetBuildList({{"a", nullptr}, {"b", nullptr}});
  Engine::SceneManager::LoadScene("a");
  bool ran = false;
  // No host is given: the wait runs on an object of DelayedCall's own, which has to outlive the
  // scene that was active when it started.
  DelayedCall::WaitForFrames(2, [&] { ran = true; });
  EXPECT_EQ(DelayedCall::engine().gameObject()->name(), "delayed_calls");
  Engine::SceneManager::LoadScene("b");
  Frame();
  Frame();
  EXPECT_TRUE(ran);
}

class Owner;
// Points at a vector local to the running test. Set it before a module can be initialised and
// reset it before the vector goes out of scope.
std::vector<std::string>* g_calls;

// Logs each pass with its tag as it reads at that moment, so a tag set after a pass does not show
// in that pass.
class Module : public ModuleBehaviour<Owner> {
 public:
  std::string tag;
  void Init() override { g_calls->push_back(tag + ".Init"); }
  void LateInit() override { g_calls->push_back(tag + ".LateInit"); }
  void DelayedInit() override { g_calls->push_back(tag + ".DelayedInit"); }
};
class Owner : public ModulesOwnerBehaviour<Owner> {};

TEST(ModulesTest, ThreePassesInHierarchyOrderIncludingInactiveChildren) {
  std::vector<std::string> calls;
  g_calls = &calls;
  Engine::SceneObject* root = Engine::SceneObject::Create("owner");
  root->AddComponent<Module>()->tag = "A";
  Engine::SceneObject* child = Engine::SceneObject::Create("child");
  child->transform()->SetParent(root->transform());
  child->AddComponent<Module>()->tag = "B";
  // B is switched off before the owner is added, so finding it shows that the search includes
  // inactive children.
  child->SetActive(false);
  auto* owner = root->AddComponent<Owner>();
  Frame();
  // Init finishes for all the modules before LateInit starts for the first, so LateInit can rely
  // on its siblings being initialised.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Init", "B.Init", "A.LateInit", "B.LateInit"}));
  Frame();
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[4], "A.DelayedInit");
  EXPECT_EQ(calls[5], "B.DelayedInit");
  EXPECT_EQ(owner->Modules().Get<Module>()->tag, "A");
  EXPECT_EQ(owner->Modules().GetAll<Module>().size(), 2u);
  calls.clear();
  owner->AddNewModule<Module>();
  // Both passes run inside AddNewModule, before a caller can set the tag, so the names begin with
  // nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{".Init", ".LateInit"}));
  g_calls = nullptr;
}

TEST(ModulesTest, ModulesDestroyedBetweenPassesAreSkipped) {
  // Each case destroys modules (or the owner) after the first passes and
  // before the delayed one; the frame's end releases their memory.
  struct Case {
    const char* what;
    bool destroyOwner;
    std::vector<std::string> delayed;
  };
  const Case cases[] = {
      {"a found module", false, {"A.DelayedInit", "C.DelayedInit"}},
      {"the owner", true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Engine::SceneObject* root = Engine::SceneObject::Create("owner");
    auto* a = root->AddComponent<Module>();
    a->tag = "A";
    Engine::SceneObject* child = Engine::SceneObject::Create("child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Module>()->tag = "B";
    auto* owner = root->AddComponent<Owner>();
    // Completes the first two passes for A and B and leaves their DelayedInit for the next frame.
    Frame();
    auto* added = owner->AddNewModule<Module>();
    // Too late for Init and LateInit but in time for DelayedInit, which is why C appears in the
    // expected list.
    added->tag = "C";
    auto* gone = owner->AddNewModule<Module>();
    gone->tag = "D";
    EXPECT_EQ(a->Owner(), owner);
    Engine::DestroyImmediate(gone);
    // Takes B away together with its object, while D was destroyed as a component alone. A and C
    // remain.
    Engine::DestroyImmediate(child);
    if (c.destroyOwner) Engine::DestroyImmediate(owner);
    // Drops the earlier passes so that the comparison sees just the next frame.
    calls.clear();
    Frame();
    EXPECT_EQ(calls, c.delayed) << c.what;
    if (c.destroyOwner) {
      // a itself is still alive on root; its link to the owner has to read as null instead of a
      // stale pointer.
      EXPECT_EQ(a->Owner(), nullptr) << "the owner reads none once destroyed";
    }
    Engine::DestroyImmediate(root);
    g_calls = nullptr;
  }
}

class Solo : public MonoSingleton<Solo> {};

TEST(ModulesTest, SecondSingletonRemovesItself) {
  auto* first = Engine::SceneObject::Create("first")->AddComponent<Solo>();
  EXPECT_EQ(Solo::instance(), first);
  Engine::SceneObject* secondObject = Engine::SceneObject::Create("second");
  // secondObject dangles once the object is gone, whereas the Ref can still be tested and then
  // reads false.
  Engine::Ref<Engine::SceneObject> secondRef(secondObject);
  // The duplicate is removed during this very call, so the returned pointer must not be used.
  secondObject->AddComponent<Solo>();
  EXPECT_FALSE(secondRef) << "the second destroys its own object";
  Frame();
  EXPECT_EQ(Solo::instance(), first) << "destroying the second leaves the instance";
  Engine::Destroy(first->gameObject());
  // Destroy is given a frame to take effect before the instance is looked up.
  Frame();
  EXPECT_FALSE(Solo::IsOnScene());
}

}  // namespace
