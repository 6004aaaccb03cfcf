/*
 * Checks what loading, unloading and quitting do to scenes and their objects, then how
 * re-parenting treats a world pose. The loading tests share a build list of two scenes whose
 * builders each create one object in the scene they are given, so that object shows whether its
 * scene's contents still exist. Frames are run where destruction or an async operation has to
 * complete before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/component.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

void Frame() { Player::Current().RunFrame(); }

void BuildList() {
  SceneManager::SetBuildList({
      {"scenes/a", [](Scene s) { SceneObject::Create("a-object", s); }},
      {"scenes/b", [](Scene s) { SceneObject::Create("b-object", s); }},
  });
}

TEST(SceneTest, SingleLoadKeepsOnlyPersistentObjects) {
  BuildList();
  Scene a = SceneManager::LoadScene("scenes/a");
  ASSERT_TRUE(a.isLoaded());
  SceneObject* keep = SceneObject::Create("keep");
  DontDestroyOnLoad(keep);
  // Taken while the object is alive: the Ref turns false once the object is destroyed, so it can
  // be tested afterwards.
  Ref<SceneObject> aObject(a.GetRootGameObjects()[0]);
  Scene b = SceneManager::LoadScene("scenes/b", LoadSceneMode::Single);
  Frame();
  EXPECT_FALSE(aObject);
  EXPECT_FALSE(a.isLoaded());
  EXPECT_TRUE(IsAlive(keep));
  EXPECT_EQ(keep->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(SceneManager::GetActiveScene(), b);
  // The persistent scene holding keep is left out of the count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(SceneTest, AdditiveLoadKeepsTheActiveScene) {
  BuildList();
  Scene a = SceneManager::LoadScene("scenes/a");
  Scene b = SceneManager::LoadScene("scenes/b", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), a);
  EXPECT_TRUE(SceneManager::SetActiveScene(b));
  EXPECT_EQ(SceneObject::Create("new")->scene(), b) << "new objects go to the active scene";
  EXPECT_EQ(SceneManager::GetSceneByPath("scenes/b"), b);
  // The index is the position in the build list counted from 0, and the name is the last part of
  // the path.
  EXPECT_EQ(b.buildIndex(), 1);
  EXPECT_EQ(b.name(), "b");
}

TEST(SceneTest, UnknownPathsFailCleanly) {
  BuildList();
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("nope").IsValid());
  auto op = SceneManager::LoadSceneAsync("nope");
  // A failed load still returns an operation, already done, so callers can inspect it without a
  // null check or a frame.
  ASSERT_TRUE(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  auto unload = SceneManager::UnloadSceneAsync(Scene());
  EXPECT_TRUE(unload->failed());
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(SceneTest, AsyncUnloadDestroysTheScenesObjects) {
  BuildList();
  SceneManager::LoadScene("scenes/a");
  Scene b = SceneManager::LoadScene("scenes/b", LoadSceneMode::Additive);
  Ref<SceneObject> bObject(b.GetRootGameObjects()[0]);
  std::vector<std::string> unloaded;
  SceneManager::sceneUnloaded().Add([&](Scene s) { unloaded.push_back(s.name()); });
  auto op = SceneManager::UnloadSceneAsync(b);
  EXPECT_FALSE(op->isDone());
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FALSE(bObject);
  // The scene's name can still be read inside the unload callback.
  EXPECT_EQ(unloaded, (std::vector<std::string>{"b"}));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(SceneTest, QuitDestroysPersistentObjectsToo) {
  struct Quitter : Component {
    // Both pointers are used unchecked by the callbacks, so they must be set before Quit.
    int* quits;
    int* destroys;
    void OnApplicationQuit() override { ++*quits; }
    void OnDestroy() override { ++*destroys; }
  };
  int quits = 0, destroys = 0;
  SceneObject* obj = SceneObject::Create("persistent");
  DontDestroyOnLoad(obj);
  auto* q = obj->AddComponent<Quitter>();
  q->quits = &quits;
  q->destroys = &destroys;
  Player::Current().Quit();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(World::Get().objectCount(), 0u);
}

TEST(SceneTest, TransformHierarchyKeepsWorldPose) {
  SceneObject* parent = SceneObject::Create("p");
  SceneObject* child = SceneObject::Create("c");
  parent->transform()->SetPosition({1, 2, 3});
  parent->transform()->SetEulerAngles({0, 90, 0});
  child->transform()->SetPosition({1, 2, 4});
  child->transform()->SetParent(parent->transform(), true);
  // +z of the world is +x... of a parent turned 90 degrees about y, so the
  // child one unit along world +z sits at local -x.
  const Vector3 local = child->transform()->localPosition();
  // The child is (0, 0, 1) from the parent in world space. The parent's turn takes local +x to
  // world -z, so world +z is local -x, giving (-1, 0, 0).
  EXPECT_NEAR(local.x, -1.f, 1e-5f);
  EXPECT_NEAR(local.z, 0.f, 1e-5f);
  const Vector3 world = child->transform()->position();
  EXPECT_NEAR(world.z, 4.f, 1e-5f);
  // Turning by 90 about y takes +z forward to +x.
  const Vector3 f = parent->transform()->forward();
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  EXPECT_NEAR(f.z, 0.f, 1e-5f);
  const Vector3 e = parent->transform()->eulerAngles();
  // Floats near 90 lie about 7.6e-6 apart, so a tolerance of 1e-5 would allow barely one rounding
  // step.
  EXPECT_NEAR(e.y, 90.f, 1e-3f);
  EXPECT_EQ(parent->transform()->Find("c"), child->transform());
}

}  // namespace
