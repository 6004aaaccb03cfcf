#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/core/runtime_service_scope_base.hpp"
#include "framework/core/service_locator.hpp"

using namespace Tarnwick::Core::Runtime::ServiceLocatorPattern;
using Tarnwick::Core::Runtime::ArgumentError;
using Tarnwick::Core::Runtime::ArgumentNullError;
using Tarnwick::Core::Runtime::KeyNotFoundError;

namespace {

class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual int Volume() const = 0;
};
class Audio : public IAudio {
 public:
  explicit Audio(int v) : v_(v) {}
  int Volume() const override { return v_; }

 private:
  int v_;
};

TEST(ServiceLocatorTest, DuplicateRegistrationFailsAndKeepsTheFirst) {
  ServiceLocator locator;
  locator.Register<IAudio>(std::make_shared<Audio>(1));
  try {
    locator.Register<IAudio>(std::make_shared<Audio>(2));
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_STREQ(e.what(), ("Service of type " + Engine::TypeOf<IAudio>().fullName + " is already registered").c_str());
  }
  EXPECT_EQ(locator.Get<IAudio>()->Volume(), 1);
}

TEST(ServiceLocatorTest, KeysAreExactTypes) {
  ServiceLocator locator;
  locator.Register<IAudio>(std::make_shared<Audio>(3));
  EXPECT_TRUE(locator.IsRegistered<IAudio>());
  EXPECT_FALSE(locator.IsRegistered<Audio>());
  std::shared_ptr<Audio> concrete;
  EXPECT_FALSE(locator.TryGet(concrete));
  EXPECT_EQ(concrete, nullptr);
  try {
    locator.Get<Audio>();
    FAIL();
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), ("Service of type " + Engine::TypeOf<Audio>().fullName + " is not registered").c_str());
  }
}

TEST(ServiceLocatorTest, RegisterChecksInOrder) {
  ServiceLocator locator;
  EXPECT_THROW(locator.Register(&Engine::TypeOf<IAudio>(), Service{}), ArgumentNullError);
  Service wrong = Service::Of<int>(std::make_shared<int>(4));
  try {
    locator.Register(&Engine::TypeOf<IAudio>(), wrong);
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_EQ(std::string(e.what()), "The given service is not assignable from the given type " + Engine::TypeOf<IAudio>().fullName);
  }
  EXPECT_THROW(locator.IsRegistered(nullptr), ArgumentNullError);
  EXPECT_THROW(locator.Get(nullptr), ArgumentNullError);
  Service s;
  EXPECT_FALSE(locator.TryGet(nullptr, s));
  EXPECT_TRUE(locator.GetEnumerator().empty());
}

TEST(ServiceLocatorTest, ValueServicesAreBoxed) {
  ServiceLocator locator;
  locator.Register<int>(42);
  EXPECT_EQ(*locator.Get<int>(), 42);
  EXPECT_EQ(locator.GetEnumerator().size(), 1u);
}

TEST(ServiceLocatorTest, DynamicLocatorNotifiesAndUnregisters) {
  DynamicServiceLocator locator;
  std::vector<std::string> events;
  locator.onRegistered().Add([&](const Engine::TypeInfo* t, const Service&) { events.push_back("+" + t->name); });
  locator.onUnregistered().Add([&](const Engine::TypeInfo* t, const Service&) { events.push_back("-" + t->name); });
  EXPECT_FALSE(locator.Unregister<IAudio>());
  EXPECT_TRUE(events.empty());
  locator.Register<IAudio>(std::make_shared<Audio>(1));
  EXPECT_TRUE(locator.Unregister<IAudio>());
  locator.Register<IAudio>(std::make_shared<Audio>(2));
  EXPECT_EQ(locator.Get<IAudio>()->Volume(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"+IAudio", "-IAudio", "+IAudio"}));
}

TEST(ServiceLocatorTest, ConcurrentDuplicateRegistrationsLeaveOneWinner) {
  ServiceLocator locator;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      try {
        locator.Register<IAudio>(std::make_shared<Audio>(i));
      } catch (const ArgumentError&) {
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 7);
  EXPECT_EQ(locator.GetEnumerator().size(), 1u);
}

struct Scope : ServiceScopeBase {
  void Configure(IServiceLocator& locator) override { locator.Register<int>(7); }
};

struct RuntimeScope : RuntimeServiceScopeBase {
  std::shared_ptr<IServiceLocator> CreateLocator() override { return std::make_shared<ServiceLocator>(); }
  void Configure(IServiceLocator& locator) override { locator.Register<int>(8); }
};

TEST(ServiceLocatorTest, ScopesFillTheirLocatorWhenMade) {
  auto scope = ServiceScopeBase::Make<Scope>(nullptr);
  EXPECT_EQ(*scope->Locator()->Get<int>(), 7);
  auto shared = std::make_shared<ServiceLocator>();
  auto scope2 = ServiceScopeBase::Make<Scope>(shared);
  EXPECT_EQ(scope2->Locator(), shared);
  auto* runtime = Engine::SceneObject::Create("scope")->AddComponent<RuntimeScope>();
  EXPECT_EQ(*runtime->Locator()->Get<int>(), 8);
  EXPECT_EQ(runtime->ExecutionOrder(), -1);
}

}  // namespace
