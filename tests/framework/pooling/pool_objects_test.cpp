/*
 * Checks pools that are authored as assets: a pool asset holds a template and a configuration, and
 * Init builds the runtime pool that Get and Release then use. Typed pool assets resolve their
 * target type in OnAfterDeserialize, which therefore has to run before Init when fields are filled
 * by hand. References judge an asset by that target type, and the project settings initialise
 * whole containers of assets, either directly, at player boot or after loading from JSON content.
 * The last test covers a particle element that releases itself when its system stops.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "framework/core/subsystems.hpp"
#include "framework/pooling/pool_object.hpp"
#include "tests/framework/pooling/pooling_fixtures.hpp"

using namespace Tarnwick::Pooling::Runtime;
using namespace PoolingTests;
using Tarnwick::Core::Runtime::SerializableType;

namespace {

template <typename T>
T* Asset() {
  return Engine::Asset::CreateInstance<T>();
}

// Fills the serialized fields directly, as loading would, then calls OnAfterDeserialize to turn
// the serialized type into the target type that Init and Get check. The element may be null, which
// InitErrors uses.
UniversalPoolObject* Universal(const Engine::TypeInfo& target, Engine::Component* element) {
  auto* pool = Asset<UniversalPoolObject>();
  pool->_serializedTargetType = SerializableType(target);
  pool->_elementTemplate = element;
  pool->OnAfterDeserialize();
  return pool;
}

// Returns the message of a thrown std::exception. The fixed text "no error" makes a missing
// exception fail the comparison with a readable difference.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(PoolObject, InitMakesTheSharedPoolUnderTheRoot) {
  auto* asset = Asset<ComponentPoolObject>();
  // A failed Init leaves the asset without a pool, so the Get on the next line has nothing to call
  // and throws.
  EXPECT_EQ(ErrorOf([&] { asset->Init(); }), "Pool element prefab is null!");
  EXPECT_THROW(asset->Get(), Engine::NullReferenceError);

  asset->SetElementTemplate(MakeTemplate<Spark>("Spark"));
  // The second value is the maximum number of stored elements. Two elements are taken and released
  // below; the first fills the single place and the second is destroyed, which leaves a total of
  // 1.
  asset->SetConfig(PoolConfig(2, 1, true, true));
  asset->Init();
  ASSERT_NE(asset->_pool, nullptr);
  EXPECT_EQ(asset->_pool->Parent()->gameObject()->name(), "Spark_pool");
  EXPECT_EQ(asset->_pool->Parent()->parent(), PoolParentProvider::baseParent());
  EXPECT_EQ(asset->GetTargetType(), &Engine::TypeOf<Engine::Component>());

  Engine::Component* a = asset->Get();
  Engine::Component* b = asset->Get();
  asset->Release(a);
  asset->Release(b);
  EXPECT_EQ(asset->_pool->CountAll(), 1) << "the asset's configuration is used";
}

TEST(UniversalPoolObject, RequestedTypeMustBeTheTargetOrDerivedFromIt) {
  auto* pool = Universal(Engine::TypeOf<Spark>(), MakeTemplate<BigSpark>("Big"));
  pool->Init();
  // Component is a base of Spark, so it is wider than the target and is refused. The check comes
  // before the pool is asked, so no element is created for the failed call.
  EXPECT_EQ(ErrorOf([&] { pool->Get<Engine::Component>(); }),
            "Invalid requested type Engine.Component. Pool target type is Tests.Pooling.Spark.");
  EXPECT_EQ(pool->_pool->CountAll(), 0) << "a refused request takes nothing";

  Spark* spark = pool->Get<Spark>();
  ASSERT_NE(spark, nullptr);
  // The template is a BigSpark although the target is Spark, so each element satisfies requests
  // for either class. That is what lets the later request for BigSpark return the same element.
  EXPECT_NE(dynamic_cast<BigSpark*>(spark), nullptr);
  pool->Release<Spark>(spark);
  EXPECT_EQ(pool->_pool->CountInactive(), 1);
  EXPECT_EQ(pool->Get<BigSpark>(), spark) << "a class derived from the target may be asked for";
}

TEST(UniversalPoolObject, AnElementOfAnotherClassGoesBackToThePool) {
  auto* pool = Universal(Engine::TypeOf<Spark>(), MakeTemplate<Spark>("Plain"));
  pool->Init();
  // BigSpark derives from the target, so the type check lets the request through, but the template
  // makes plain Sparks. The element just taken does not fit and is released again before null is
  // returned; otherwise it would stay counted as active with nobody holding it.
  EXPECT_EQ(pool->Get<BigSpark>(), nullptr);
  EXPECT_EQ(pool->_pool->CountActive(), 0);
  EXPECT_EQ(pool->_pool->CountInactive(), 1);
}

TEST(UniversalPoolObject, InitErrors) {
  auto* noTemplate = Universal(Engine::TypeOf<Spark>(), nullptr);
  EXPECT_EQ(ErrorOf([&] { noTemplate->Init(); }), "Pool element prefab is null!");

  auto* unknown = Asset<UniversalPoolObject>();
  // With a template set, the missing template error cannot hide the error about the type.
  unknown->_elementTemplate = MakeTemplate<Spark>("Spark");
  unknown->_serializedTargetType._type = "Tests.Pooling.Missing";
  unknown->_serializedTargetType._assembly = "Tests";
  unknown->OnAfterDeserialize();
  // A type name that cannot be resolved gives a null target without throwing during
  // deserialization. The failure is raised by Init, whose message repeats the serialized names.
  EXPECT_EQ(unknown->GetTargetType(), nullptr);
  EXPECT_EQ(ErrorOf([&] { unknown->Init(); }),
            "Pool target type not found. Serialized type data: SerializableType asm Tests t Tests.Pooling.Missing");

  auto* fresh = Asset<UniversalPoolObject>();
  EXPECT_EQ(fresh->GetTargetType(), &Engine::TypeOf<Engine::Component>()) << "the base component type by default";
}

// A reference to T is valid when whatever the pool hands out is sure to be a T. A pool of Spark
// can serve Spark and Component, but not BigSpark, since it could hold plain Sparks. The template
// here really is a BigSpark, yet toBase is still invalid: the declared target decides, not the
// element.
TEST(PoolObjectReference, ValidityFollowsTheTargetType) {
  Spark* element = MakeTemplate<BigSpark>("Big");
  auto* sparks = Universal(Engine::TypeOf<Spark>(), element);
  sparks->Init();

  PoolObjectReference<BigSpark> toBase;  // the asset's target is a base of T
  toBase._pool = sparks;
  PoolObjectReference<Spark> exact;
  exact._pool = sparks;
  PoolObjectReference<Engine::Component> toDerived;  // the asset's target derives from T
  toDerived._pool = sparks;
  PoolObjectReference<Spark> empty;
  // The invalid flag is worked out in the serialization callbacks. Both callbacks are used here,
  // so either one has to bring the flag up to date.
  toBase.OnAfterDeserialize();
  exact.OnBeforeSerialize();
  toDerived.OnAfterDeserialize();
  empty.OnAfterDeserialize();
  EXPECT_TRUE(toBase.IsInvalid());
  EXPECT_FALSE(exact.IsInvalid());
  EXPECT_FALSE(toDerived.IsInvalid());
  EXPECT_TRUE(toDerived.IsValid());
  EXPECT_FALSE(empty.IsInvalid()) << "no asset: not valid, but not flagged";
  EXPECT_FALSE(empty.IsValid());

  Spark* templ = nullptr;
  EXPECT_TRUE(exact.TryGetReferenceTemplate(templ));
  EXPECT_EQ(templ, element);
  BigSpark* big = nullptr;
  // An invalid reference gives no template, even though the template is a BigSpark and would fit
  // the variable.
  EXPECT_FALSE(toBase.TryGetReferenceTemplate(big));
  EXPECT_EQ(big, nullptr);
  // templ still holds the element from the call above, so the null on the next line shows that a
  // failed call overwrites its output.
  EXPECT_FALSE(empty.TryGetReferenceTemplate(templ));
  EXPECT_EQ(templ, nullptr);

  Spark* got = exact.Get();
  ASSERT_NE(got, nullptr);
  exact.Release(got);
  EXPECT_EQ(sparks->_pool->CountInactive(), 1);
  EXPECT_THROW(empty.Get(), Engine::NullReferenceError);
}

TEST(PoolingProjectSettings, InitialisesContainersInOrderUntilAMissingOne) {
  PoolingProjectSettings::Init();  // no settings asset: nothing to do

  // Init is static and is given no argument, so creating the settings asset is enough for it to be
  // found.
  auto* settings = Asset<PoolingProjectSettings>();
  PoolingProjectSettings::Init();  // empty list: nothing created, nothing raised
  EXPECT_EQ(PoolParentProvider::baseParent()->childCount(), 0);

  auto* first = Asset<ComponentPoolObject>();
  first->SetElementTemplate(MakeTemplate<Spark>("First"));
  auto* second = Asset<ComponentPoolObject>();
  second->SetElementTemplate(MakeTemplate<Spark>("Second"));
  auto* containerA = Asset<PoolObjectsContainer>();
  containerA->_poolObjects = {first};
  auto* containerB = Asset<PoolObjectsContainer>();
  containerB->_poolObjects = {second};
  // The gap sits between two good containers to show both sides of the failure: the pool before
  // index 1 is ready and stays so, and the one after it is not reached.
  settings->_containers = {containerA, nullptr, containerB};

  EXPECT_EQ(ErrorOf([] { PoolingProjectSettings::Init(); }),
            "PoolObjectsContainer at index 1 is null! Check your project settings.");
  EXPECT_NE(first->_pool, nullptr);
  EXPECT_EQ(second->_pool, nullptr) << "containers after the missing one are not initialised";
}

TEST(PoolingProjectSettings, SharedPoolsExistBeforeTheFirstScene) {
  auto* pool = Asset<ComponentPoolObject>();
  pool->SetElementTemplate(MakeTemplate<Spark>("Spark"));
  auto* container = Asset<PoolObjectsContainer>();
  container->_poolObjects = {pool};
  Asset<PoolingProjectSettings>()->_containers = {container};
  Asset<Tarnwick::Common::Runtime::SubSystemsProjectSettings>();
  // Init is not called by this test. Booting the player has to bring the pools up by itself, with
  // a null argument and no scene of the test's own.
  Engine::Player::Current().Boot(nullptr);
  ASSERT_NE(pool->_pool, nullptr);
  EXPECT_EQ(pool->_pool->Parent()->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  EXPECT_EQ(pool->_pool->CountAll(), 0) << "no element exists yet";
}

TEST(PoolingProjectSettings, PoolAssetsLoadFromContent) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Engine::Application::persistentDataPath()) / "content";
  fs::create_directories(dir / "pools");
  const auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  // The project lists the settings asset alone. The container and the pool are reached through the
  // asset references inside the files.
  write("project.json", R"({"scenes": [], "assets": ["pools/settings"]})");
  write("pools/settings.json",
        R"({"type": "Tarnwick.Pooling.Runtime.PoolingProjectSettings",
            "fields": {"_containers": [{"asset": "pools/container"}]}})");
  write("pools/container.json",
        R"({"type": "Tarnwick.Pooling.Runtime.PoolObjectsContainer",
            "fields": {"_poolObjects": [{"asset": "pools/sparks"}]}})");
  // The configuration names maxSize and nothing else, so the other values keep their defaults and
  // the result equals PoolConfig(10, 3, true, true).
  write("pools/sparks.json",
        R"({"type": "Tarnwick.Pooling.Runtime.UniversalPoolObject",
            "fields": {"_serializedTargetType": {"_type": "Tests.Pooling.Spark", "_assembly": "Tests"},
                       "_config": {"maxSize": 3}}})");
  Engine::Content::LoadProject(dir);

  auto* sparks = Engine::Content::Load<UniversalPoolObject>("pools/sparks");
  EXPECT_EQ(sparks->_targetType, &Engine::TypeOf<Spark>()) << "resolved after loading";
  EXPECT_EQ(sparks->_config, PoolConfig(10, 3, true, true));
  auto* settings = PoolingProjectSettings::Get();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->_containers.size(), 1u);
  // The reference inside the container and the direct load give the same object, so a pool
  // initialised through the settings is the one that other users of the asset get.
  EXPECT_EQ(settings->_containers[0]->_poolObjects[0].Get(), sparks);
  // No template was authored.
  EXPECT_EQ(ErrorOf([] { PoolingProjectSettings::Init(); }), "Pool element prefab is null!");
}

TEST(PoolingProjectSettings, AuthoredPoolsCopyTheComponentOfAPrefab) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Engine::Application::persistentDataPath()) / "content";
  fs::create_directories(dir / "pools");
  const auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
  // The Spark sits on the child Glow, not on the root. Its id 2 is what the "ref" in sparks.json
  // selects; embers.json has no ref, so its component is looked for at the root, which has none.
  write("pools/spark.json",
        R"({"type": "Engine.Prefab",
            "root": {"name": "Spark", "children": [
              {"name": "Glow", "components": [{"type": "Tests.Pooling.Spark", "id": 2, "fields": {"tag": 5}}]}]}})");
  write("pools/sparks.json",
        R"({"type": "Tarnwick.Pooling.Runtime.UniversalPoolObject",
            "fields": {"_serializedTargetType": {"_type": "Tests.Pooling.Spark", "_assembly": "Tests"},
                       "_elementTemplate": {"asset": "pools/spark", "ref": 2}}})");
  write("pools/embers.json",
        R"({"type": "Tarnwick.Pooling.Runtime.ParticlePoolObject", "fields": {"_elementTemplate": {"asset": "pools/spark"}}})");
  Engine::Content::SetFolder(dir);
  auto* sparks = Engine::Content::Load<UniversalPoolObject>("pools/sparks");
  ASSERT_NE(sparks->_elementTemplate.Get(), nullptr);
  EXPECT_EQ(sparks->_elementTemplate->gameObject()->name(), "Glow");
  sparks->Init();
  auto* spark = sparks->Get<Spark>();
  ASSERT_NE(spark, nullptr);
  // The element is a copy that carries the authored tag 5. The creation notification reaches the
  // copy, while the counter on the template stays at 0.
  EXPECT_NE(spark, sparks->_elementTemplate.Get());
  EXPECT_EQ(spark->tag, 5);
  EXPECT_EQ(spark->created, 1);
  EXPECT_TRUE(spark->gameObject()->activeInHierarchy());
  EXPECT_TRUE(spark->gameObject()->scene().isLoaded());
  EXPECT_EQ(dynamic_cast<Spark*>(sparks->_elementTemplate.Get())->created, 0) << "the template itself never runs";
  // A field of a type the prefab's root lacks is refused where it is written.
  EXPECT_EQ(ErrorOf([] { Engine::Content::Load("pools/embers"); }),
            (dir / "pools/embers.json").string() +
                ": /fields/_elementTemplate: the prefab pools/spark has no "
                "Tarnwick.Pooling.Runtime.PoolableParticle at its root object");
}

TEST(PoolableParticle, ReturnsItselfWhenItsParticlesAreGone) {
  Engine::SceneObject* effect = Engine::SceneObject::Create("Burst");
  auto* system = effect->AddComponent<Engine::ParticleSystem>();
  // Emission lasts 0.1 s and a particle lives 0.2 s, so the last one is gone about 0.3 s after the
  // start. Looping has to be off, or the system would never stop and the element would not come
  // back.
  system->looping = false;
  system->duration = 0.1f;
  system->startLifetime = 0.2f;
  system->rateOverTime = 100.f;
  auto* particle = effect->AddComponent<PoolableParticle>();
  EXPECT_EQ(particle->ParticleSystem(), system);
  // Adding PoolableParticle sets the stop action on the system beside it. The Callback action is
  // what makes the end of the effect call OnParticleSystemStopped, which returns the element.
  EXPECT_EQ(system->stopAction, Engine::ParticleSystemStopAction::Callback);
  effect->SetActive(false);

  ComponentPool<PoolableParticle> pool(particle);
  PoolableParticle* played = pool.Get();
  ASSERT_NE(played, nullptr);
  // The template was made inactive, but the pool activates what it hands out, and the copy is
  // playing at once.
  EXPECT_TRUE(played->ParticleSystem()->isPlaying());
  Engine::Player::Current().RunFrames(3);
  EXPECT_GT(played->ParticleSystem()->particleCount(), 0);
  Engine::Player::Current().RunFrames(30);
  EXPECT_FALSE(played->gameObject()->activeSelf()) << "it returned itself";
  EXPECT_EQ(pool.CountInactive(), 1);

  // Released by its user first: the stop is not a second release.
  PoolableParticle* early = pool.Get();
  EXPECT_EQ(early, played);
  EXPECT_FALSE(early->released());
  Engine::Player::Current().RunFrames(3);
  pool.Release(early);
  EXPECT_TRUE(early->released());
  // The stop callback is called by hand after the release. It must see that the element is already
  // released and do nothing; a second release would be refused by the pool with an exception.
  early->OnParticleSystemStopped();
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(pool.CountAll(), 1);
}

}  // namespace
