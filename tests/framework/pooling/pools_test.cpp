/*
 * Checks the runtime pools directly: component pools that copy a template object, record pools
 * that also remember which elements are out, and asset pools that make or copy assets. Elements go
 * out through Get and come back through Release, through a handle or by returning themselves, and
 * the Spark fixture counts the notifications it gets on the way. The totals follow one rule:
 * CountAll is the active plus the inactive elements, and it falls when an element is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "framework/pooling/asset_pool.hpp"
#include "framework/pooling/component_pool.hpp"
#include "tests/framework/pooling/pooling_fixtures.hpp"

using namespace Tarnwick::Pooling::Runtime;
using namespace PoolingTests;

namespace {

// Read through the provider on each call, so a test compares with the root in use at that moment.
Engine::Transform* PoolsRoot() { return PoolParentProvider::baseParent(); }

TEST(ComponentPool, GetReleaseGetReusesTheElementWithNotificationsInOrder) {
  Spark* source = MakeTemplate<Spark>("Spark");
  // Set before the first Get, because the elements are copies and take the value over from the
  // source.
  source->tag = 7;
  ComponentPool<Spark> pool(source);

  Spark* first = pool.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, source);
  EXPECT_EQ(first->tag, 7) << "a copy of the source";
  EXPECT_EQ(first->Pool(), &pool);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), pool.Parent());
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountActive(), 1);

  pool.Release(first);
  EXPECT_TRUE(first->activeAtRelease) << "OnReleaseInPool runs before the object is deactivated";
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(pool.CountActive(), 0);

  Spark* again = pool.Get();
  EXPECT_EQ(again, first) << "the most recently released element comes back";
  EXPECT_FALSE(again->activeAtGet) << "OnGetInPool runs before the object is activated";
  EXPECT_TRUE(again->gameObject()->activeSelf());
  EXPECT_EQ(again->created, 1);
  // Two Gets and one Release on a single element: created stays at 1 because reuse does not repeat
  // the creation notification.
  EXPECT_EQ(again->got, 2);
  EXPECT_EQ(again->released, 1);
  EXPECT_EQ(pool.CountAll(), 1);
}

TEST(ComponentPool, ReleasedStoreIsLastInFirstOut) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* a = pool.Get();
  Spark* b = pool.Get();
  Spark* c = pool.Get();
  // The release order a, c, b differs from the order of taking, so the result b, c, a can come
  // from a stack of released elements alone.
  pool.Release(a);
  pool.Release(c);
  pool.Release(b);
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), c);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(pool.CountAll(), 3);
}

TEST(ComponentPool, ReleaseBeyondMaxSizeDestroysTheElement) {
  // Room for one stored element: a fills it, so b cannot be kept. b still gets its release
  // notification before the destroy notification, and the total falls from 2 to 1.
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"), nullptr, PoolConfig(10, 1, true, true));
  Spark* a = pool.Get();
  Spark* b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_FALSE(a->destroyed());
  EXPECT_EQ(b->released, 1) << "released first, then destroyed";
  EXPECT_EQ(b->destroyedInPool, 1);
  EXPECT_TRUE(b->gameObject()->destroyed()) << "the whole object goes";
  // A frame passes after the destruction, and the pool still hands out the element it kept.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(pool.Get(), a);
}

TEST(ComponentPool, WithoutAbstractionSupportElementsLearnNothing) {
  // The last value switches off the pool's dealings with the element interface. Elements are then
  // not told their pool and get no notifications, but they are still activated and deactivated.
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"), nullptr, PoolConfig(10, 10000, true, false));
  Spark* element = pool.Get();
  EXPECT_EQ(element->Pool(), nullptr);
  element->ReturnToPool();
  EXPECT_TRUE(element->gameObject()->activeSelf()) << "no pool known, so nothing happens";
  pool.Release(element);
  EXPECT_FALSE(element->gameObject()->activeSelf()) << "activation is the pool's own work";
  pool.Get();
  // None of the counters can go below zero, so a sum of 0 means that each one is 0.
  EXPECT_EQ(element->created + element->got + element->released + element->destroyedInPool, 0);
}

TEST(ComponentPool, ElementsReturnThemselves) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* element = pool.Get();
  element->ReturnToPool();
  EXPECT_FALSE(element->gameObject()->activeSelf());
  EXPECT_EQ(pool.CountInactive(), 1);

  Spark* loose = MakeTemplate<Spark>("Loose");
  // This object was made directly and not by a pool, so it has no pool to return to.
  loose->ReturnToPool();
  EXPECT_TRUE(loose->gameObject()->activeSelf()) << "an element made outside any pool does nothing";
}

TEST(ComponentPool, ElementOutlivingItsPoolForgetsIt) {
  Spark* element = nullptr;
  {
    ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
    element = pool.Get();
    EXPECT_NE(element->Pool(), nullptr);
  }
  // The pool is gone but the element was out and lives on. The pool has to clear the element's
  // link when it ends, or the next ReturnToPool would call into a destroyed object.
  EXPECT_EQ(element->Pool(), nullptr);
  element->ReturnToPool();  // nothing, and no dangling pool
  EXPECT_TRUE(element->gameObject()->activeSelf());
}

TEST(ComponentPool, DefaultParentIsANewNamedObjectUnderThePersistentRoot) {
  Spark* source = MakeTemplate<Spark>("Spark");
  ComponentPool<Spark> one(source);
  // Both pools use the same source, so the parents get the same name but must be separate objects.
  ComponentPool<Spark> two(source);
  ASSERT_NE(one.Parent(), nullptr);
  EXPECT_NE(one.Parent(), two.Parent());
  for (Engine::Transform* parent : {one.Parent(), two.Parent()}) {
    EXPECT_EQ(parent->gameObject()->name(), "Spark_pool");
    EXPECT_EQ(parent->parent(), PoolsRoot());
  }
  EXPECT_EQ(PoolsRoot()->gameObject()->name(), "pools_v2");
  EXPECT_EQ(PoolsRoot()->gameObject()->scene(), Engine::SceneManager::PersistentScene());

  Engine::Transform* given = Engine::SceneObject::Create("mine")->transform();
  // A given parent is used as it is, and no Spark_pool object takes its place.
  ComponentPool<Spark> withParent(source, given);
  EXPECT_EQ(withParent.Parent(), given);
}

TEST(ComponentPool, WithoutReparentingAReleasedElementStaysWhereItsUserPutIt) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  // The flag is read at release time, so it can be changed on a living pool, as the second half of
  // the test does.
  pool.SetParentOnRelease = false;
  Engine::Transform* holder = Engine::SceneObject::Create("holder")->transform();
  Spark* element = pool.Get();
  element->transform()->SetParent(holder);
  pool.Release(element);
  EXPECT_EQ(element->transform()->parent(), holder);
  EXPECT_FALSE(element->gameObject()->activeSelf());

  pool.SetParentOnRelease = true;
  // This is the same element, still under holder from the first half. With the flag back on, the
  // release moves it under the pool's parent.
  element = pool.Get();
  element->transform()->SetParent(holder);
  pool.Release(element);
  EXPECT_EQ(element->transform()->parent(), pool.Parent());
}

TEST(ComponentPool, ReleaseOfAForeignOrRepeatedElementFails) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Ember* foreign = MakeTemplate<Ember>("Ember");
  // The typed Release would not accept an Ember at compile time. The untyped interface takes any
  // pool element, so the class has to be checked at run time, and the message names both classes
  // by their registered names.
  IPool& asInterface = pool;
  try {
    asInterface.Release(*foreign);
    FAIL() << "expected a cast error";
  } catch (const Engine::InvalidCastError& e) {
    EXPECT_STREQ(e.what(), "Unable to cast object of type 'Tests.Pooling.Ember' to type 'Tests.Pooling.Spark'.");
  }

  Spark* element = pool.Get();
  asInterface.Release(*element);
  // The repeated release throws before the store changes. If it were accepted, the element would
  // be stored twice and later handed to two users.
  EXPECT_THROW(pool.Release(element), Engine::InvalidOperationError) << "collectionCheck";
  EXPECT_EQ(pool.CountInactive(), 1);
}

TEST(ComponentPool, HandleAndSequenceRelease) {
  Journal journal;
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  {
    Spark* held = nullptr;
    PooledObject<Spark> handle = pool.Get(held);
    EXPECT_EQ(handle.Get(), held);
    EXPECT_EQ(pool.CountActive(), 1);
    // Moving passes on the duty to release. The emptied handle must do nothing on Dispose, and the
    // element goes back once, when moved leaves the scope.
    PooledObject<Spark> moved = std::move(handle);
    handle.Dispose();  // moved from: nothing
    EXPECT_EQ(pool.CountActive(), 1);
  }
  EXPECT_EQ(pool.CountActive(), 0);

  std::vector<Spark*> batch{pool.Get(), pool.Get(), pool.Get()};
  for (std::size_t i = 0; i < batch.size(); ++i) {
    // The objects are named by their place in the batch, so the journal shows that a sequence is
    // released from front to back.
    batch[i]->gameObject()->SetName("s" + std::to_string(i));
    batch[i]->journal = &journal;
  }
  pool.Release(batch);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"release s0", "release s1", "release s2"}));
  EXPECT_EQ(pool.CountInactive(), 3);
}

// The two elements are destroyed in different states: a while it is stored and b while it is out.
// Releasing b takes it off the count, which leaves a as the 1 that is checked first. The next Get
// finds a dead, drops it and creates a new element, so the total is 1 again.
TEST(ComponentPool, ElementsDestroyedFromOutsideAreNotHandedOutAgain) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* a = pool.Get();
  Spark* b = pool.Get();
  pool.Release(a);
  Engine::Destroy(a->gameObject());
  Engine::Destroy(b->gameObject());
  pool.Release(b);  // destroyed while it was out: it only leaves the count
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(pool.CountAll(), 1);
  Spark* fresh = pool.Get();
  EXPECT_TRUE(Engine::IsAlive(fresh));
  EXPECT_EQ(fresh->created, 1);
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountInactive(), 0);
}

TEST(ComponentPool, ClearDestroysInactiveElementsWithNotifications) {
  ComponentPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* kept = pool.Get();
  Spark* released = pool.Get();
  pool.Release(released);
  // Clear works on the stored elements. The one still out is neither destroyed nor forgotten, so
  // it can be released later.
  pool.Clear();
  EXPECT_EQ(released->destroyedInPool, 1);
  EXPECT_TRUE(released->destroyed());
  EXPECT_FALSE(kept->destroyed());
  EXPECT_EQ(pool.CountInactive(), 0);
  EXPECT_EQ(pool.CountAll(), 1) << "the element still out is still counted";
}

TEST(ComponentRecordPool, ReleaseAllReturnsEveryActiveElement) {
  ComponentRecordPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* a = pool.Get();
  Spark* b = pool.Get();
  Spark* c = pool.Get();
  ASSERT_EQ(pool.ActiveElements().size(), 3u);
  // Active elements are recorded in the order they were taken, so a is first and c is last.
  EXPECT_EQ(pool.ActiveElements()[0], a);
  EXPECT_EQ(pool.ActiveElements()[2], c);

  // a's release notification releases c from the middle of the walk.
  a->partner = c;
  // The record shrinks while it is being walked: releasing a also releases c, which then must not
  // be released again when the walk goes on. The counts of 1 below show that b was not skipped and
  // c was not done twice.
  pool.ReleaseAll();
  EXPECT_TRUE(pool.ActiveElements().empty());
  EXPECT_EQ(pool.CountInactive(), 3);
  for (Spark* s : {a, b, c}) {
    EXPECT_EQ(s->released, 1);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(s->transform()->parent(), pool.Parent());
  }

  pool.Get();
  pool.Get();
  pool.Get();
  EXPECT_EQ(pool.CountAll(), 3) << "nothing new was created";
  // The sum is one creation for each element, so the three Gets above were served from the store.
  EXPECT_EQ(a->created + b->created + c->created, 3);
}

TEST(ComponentRecordPool, ClearDestroysActiveElementsSilently) {
  ComponentRecordPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* active = pool.Get();
  Spark* inactive = pool.Get();
  pool.Release(inactive);
  // Unlike a plain component pool, a record pool knows its active elements, so Clear destroys
  // those too and the total falls to 0. Code that still holds such an element is left with a
  // destroyed object.
  pool.Clear();
  EXPECT_TRUE(active->gameObject()->destroyed());
  EXPECT_EQ(active->destroyedInPool, 0) << "active elements get no notification";
  EXPECT_EQ(active->released, 0);
  EXPECT_EQ(inactive->destroyedInPool, 1);
  EXPECT_TRUE(pool.ActiveElements().empty());
  EXPECT_EQ(pool.CountAll(), 0);
}

TEST(ComponentRecordPool, DiscardedWithActiveElementsLogsAndGoesOn) {
  Engine::LogCapture log;
  {
    ComponentRecordPool<Spark> clean(MakeTemplate<Spark>("Spark"));
    // Everything is returned before the pool ends, so its end must log nothing.
    clean.Release(clean.Get());
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  {
    ComponentRecordPool<Spark> pool(MakeTemplate<Spark>("Spark"));
    pool.Get();
  }
  // The error is logged and not thrown when the pool ends. The text spells out the pool type with
  // the registered name of its element class.
  EXPECT_TRUE(log.Contains("Active elements in Tarnwick.Pooling.Runtime.ComponentRecordPool`1[Tests.Pooling.Spark] "
                           "were not released!",
                           Engine::LogLevel::Error));
}

TEST(ComponentRecordPool, AnElementDestroyedWhileOutLeavesTheRecord) {
  ComponentRecordPool<Spark> pool(MakeTemplate<Spark>("Spark"));
  Spark* gone = pool.Get();
  Spark* kept = pool.Get();
  Engine::Destroy(gone->gameObject());
  // The destroyed element is still in the record when the walk starts. It must be taken off the
  // record and the count without going into the store, which then holds kept alone.
  pool.ReleaseAll();
  EXPECT_TRUE(pool.ActiveElements().empty());
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_EQ(pool.Get(), kept);
}

TEST(ComponentPool, UntypedPoolsHoldAnyComponent) {
  // Without a type argument the pool works with Engine::Component, and the copies still have the
  // class of the template.
  ComponentRecordPool<> pool(MakeTemplate<Ember>("Ember"));
  Engine::Component* element = pool.Get();
  EXPECT_NE(dynamic_cast<Ember*>(element), nullptr);
  pool.ReleaseAll();
  EXPECT_EQ(pool.CountInactive(), 1);
}

TEST(AssetPool, BlankInstancesOrCopies) {
  // Without a source the pool creates new instances, so servings has its declared value of 1 and
  // OnEnable has run.
  AssetPool<Recipe> blank;
  Recipe* fresh = blank.Get();
  EXPECT_EQ(fresh->servings, 1);
  EXPECT_TRUE(fresh->enabled);
  blank.Release(fresh);
  EXPECT_EQ(blank.Get(), fresh);

  auto* source = Engine::Asset::CreateInstance<Recipe>();
  source->SetName("Soup");
  source->servings = 4;
  AssetPool<Recipe> copies(source);
  // The copy takes servings and the name from the source, with "(Clone)" added to the name, and
  // OnEnable runs for it too.
  Recipe* copy = copies.Get();
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->servings, 4);
  EXPECT_EQ(copy->name(), "Soup(Clone)");
  EXPECT_TRUE(copy->enabled);

  AssetPool<> untyped(source);
  EXPECT_EQ(dynamic_cast<Recipe*>(untyped.Get())->servings, 4) << "the untyped pool copies any asset";

  // One stored asset at most: x takes the place, so y is destroyed on release.
  AssetPool<Recipe> small(source, PoolConfig(1, 1, true, true));
  Recipe* x = small.Get();
  Recipe* y = small.Get();
  small.Release(x);
  small.Release(y);
  EXPECT_TRUE(y->destroyed());
}

// There is no pool object to hold: the calls are static, and the type argument alone selects the
// pool. What one caller releases is therefore what the next caller for the same type gets.
TEST(GenericAssetPool, OneSharedPoolPerType) {
  Recipe* a = GenericAssetPool<Recipe>::Get();
  GenericAssetPool<Recipe>::Release(a);
  Recipe* out = nullptr;
  {
    // The stored a comes back through the handle, and leaving the block releases it again without
    // an explicit call.
    auto handle = GenericAssetPool<Recipe>::Get(out);
    EXPECT_EQ(out, a);
  }
  EXPECT_EQ(GenericAssetPool<Recipe>::Get(), a) << "the handle released it";
}

}  // namespace
