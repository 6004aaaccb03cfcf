// The integration hub: services found in hierarchy order, registered and
// initialised in turn, held by handle.
#include <gtest/gtest.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/game/integration_manager.hpp"

using namespace Game::Scripts::Integrations;

namespace {

// Points at the running test's local vector while a hub is being activated. The tests set it back
// to null afterwards, and Init skips recording when it is null.
std::vector<std::string>* g_order = nullptr;

// Each N gives a separate C++ type with its own type info, so the registry can hold several
// services side by side, and using the same N twice produces a duplicate.
template <int N>
class Service final : public IntegrationService {
  ENGINE_OBJECT(Service, IntegrationService)
 public:
  bool throws = false;
  bool sawFirst = false;
  // The name is recorded before the possible throw, so a service whose Init fails still appears in
  // the order. The expectation inside shows that a service is already registered when its own Init
  // runs.
  void Init(IntegrationManager& root) override {
    if (g_order) g_order->push_back(gameObject()->name());
    sawFirst = IntegrationManager::ServiceLocator()->IsRegistered<Service<0>>();
    EXPECT_TRUE(root.ServiceLocator()->IsRegistered<Service>());
    if (throws) throw Engine::InvalidOperationError("init failed");
  }
};
}  // namespace

template <int N>
const Engine::TypeInfo& Service<N>::StaticType() {
  // The function-local static builds the type info once per N, on the first call. N becomes part
  // of the name, which the expected error texts below spell out.
  static const Engine::TypeInfo& info =
      Engine::TypeBuilder<Service>("Tests.HubService" + std::to_string(N), "Tests").Build();
  return info;
}

namespace {

Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name) {
  auto* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent->transform());
  return o;
}

TEST(IntegrationHub, RegistersAndInitialisesActiveServicesInHierarchyOrder) {
  std::vector<std::string> order;
  g_order = &order;
  auto* root = Engine::SceneObject::Create("hub");
  // The hub stays inactive while its tree is put together, so its pass over the services starts at
  // SetActive(true), with every child in place.
  root->SetActive(false);
  auto* hub = root->AddComponent<IntegrationManager>();
  // The service sits two levels down, under a parent that has none. It still comes before
  // first-sibling, because a branch is walked to its end before the next one begins.
  auto* b = Child(Child(root, "first"), "second")->AddComponent<Service<1>>();
  Child(root, "first-sibling")->AddComponent<Service<2>>();
  auto* off = Child(root, "inactive");
  off->AddComponent<Service<3>>();
  off->SetActive(false);
  // Added last but initialised first: the order follows the hierarchy, where the root precedes its
  // children, and not the order of creation.
  root->AddComponent<Service<0>>();
  root->SetActive(true);
  g_order = nullptr;

  EXPECT_EQ(order, (std::vector<std::string>{"hub", "second", "first-sibling"}));
  EXPECT_TRUE(b->sawFirst);
  ComponentRegistry* registry = IntegrationManager::ServiceLocator();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->Get<Service<1>>(), b);
  EXPECT_EQ(hub->Services().size(), 3u);
  // Get throws for an unregistered type and names it in the message, whereas TryGet below reports
  // the same condition by returning false.
  try {
    registry->Get<Service<3>>();
    ADD_FAILURE();
  } catch (const Engine::KeyNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Service of type Tests.HubService3 is not registered");
  }

  // A destroyed service reads as absent.
  Engine::Destroy(b);
  // The lookup is tried right after Destroy and again after a frame, so the service must be absent
  // both while its destruction is pending and once it is done.
  Service<1>* found = nullptr;
  EXPECT_FALSE(registry->TryGet(found));
  EXPECT_THROW(registry->Get<Service<1>>(), Engine::KeyNotFoundError);
  Engine::Player::Current().RunFrame(0.25f);
  EXPECT_FALSE(registry->TryGet(found));
  EXPECT_EQ(hub->LevelNumber(), 0);  // unbound level property
}

TEST(IntegrationHub, ADuplicateOrAFailingInitEndsThePass) {
  std::vector<std::string> order;
  g_order = &order;
  Engine::LogCapture log;
  auto* root = Engine::SceneObject::Create("hub");
  root->SetActive(false);
  root->AddComponent<IntegrationManager>();
  Child(root, "a")->AddComponent<Service<1>>();
  // The second Service<1> is refused before its Init runs, so b is missing from the order. The
  // pass stops there and c is never reached, which leaves Service<2> unregistered.
  Child(root, "b")->AddComponent<Service<1>>();
  Child(root, "c")->AddComponent<Service<2>>();
  root->SetActive(true);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(log.Contains("Service of type Tests.HubService1 is already registered"));
  EXPECT_FALSE(IntegrationManager::ServiceLocator()->IsRegistered<Service<2>>());

  order.clear();
  auto* second = Engine::SceneObject::Create("hub2");
  second->SetActive(false);
  second->AddComponent<IntegrationManager>();
  // The flag is set through the returned pointer while the hub is still inactive, before Init can
  // read it.
  Child(second, "x")->AddComponent<Service<2>>()->throws = true;
  Child(second, "y")->AddComponent<Service<0>>();
  second->SetActive(true);
  g_order = nullptr;
  EXPECT_EQ(order, (std::vector<std::string>{"x"}));
  // The new hub replaced the registry; the service registered before the throw stays.
  EXPECT_TRUE(IntegrationManager::ServiceLocator()->IsRegistered<Service<2>>());
  // Service<1> was registered with the first hub, so its absence shows that the second hub started
  // with an empty registry.
  EXPECT_FALSE(IntegrationManager::ServiceLocator()->IsRegistered<Service<1>>());
}

}  // namespace
