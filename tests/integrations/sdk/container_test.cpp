// The SDK container: strategies, duplicate bindings and installers, lookups
// by interface, and installers run by priority.
#include <gtest/gtest.h>

#include "engine/component.hpp"
#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;

namespace {

// Checks the service locator with small types made for the purpose: shapes that count their
// constructions, a service that resolves a dependency, a component with an engine-controlled
// lifetime and installers that log their runs. A test binds types to a fresh locator, resolves
// them and compares identity, counts and log lines. The locators are independent, but the
// construction counter and the installers' log pointer are static, so a test must reset or set
// them before it relies on them.
struct IShape {
  virtual ~IShape() = default;
  virtual int Sides() const = 0;
};
struct IColored {
  virtual ~IColored() = default;
};
// IShape is deliberately the second base, so a pointer to it differs from the address of the
// object and a lookup that skipped the conversion would break. The counter is static and carries
// over between tests.
struct Square final : IColored, IShape {
  static inline int made = 0;
  Square() { ++made; }
  int Sides() const override { return 4; }
};
struct Triangle final : IShape {
  int Sides() const override { return 3; }
};
// Counts how often its dependencies are resolved and keeps the shape it was given, so a test can
// see both when the locator does this and which instance it hands over.
struct Needy final : IResolvable {
  int resolved = 0;
  Ptr<IShape> shape;
  void ResolveDependencies(IServiceLocator& locator) override {
    ++resolved;
    shape = locator.Resolve<IShape>();
  }
};
struct Plain {
  int value = 0;
};

class ShapeComponent final : public Engine::Component, public IShape {
  ENGINE_OBJECT(ShapeComponent, Engine::Component)
 public:
  int Sides() const override { return 5; }
};
ENGINE_REGISTER(ShapeComponent, "Tests.ShapeComponent", "Tests")

TEST(SdkContainer, StrategiesResolveAsTheyPromise) {
  ServiceLocator locator;
  Square::made = 0;
  // True asks for a lazy singleton; the counter stays at 0 until the first resolve.
  locator.Bind<IShape>().AsSingleton<Square>(true);
  EXPECT_EQ(Square::made, 0) << "a lazy singleton waits for its first resolve";
  locator.Bind<Needy>().AsTransient<Needy>();
  auto plain = std::make_shared<Plain>();
  locator.Bind<Plain>().FromInstance(plain);
  int calls = 0;
  locator.Bind<Triangle>().FromMethod([&calls] {
    ++calls;
    return Ptr<Triangle>(std::make_shared<Triangle>());
  });

  Ptr<IShape> a = locator.Resolve<IShape>();
  Ptr<IShape> b = locator.Resolve<IShape>();
  EXPECT_EQ(Square::made, 1);
  EXPECT_EQ(a, b);
  Ptr<Needy> n1 = locator.Resolve<Needy>();
  Ptr<Needy> n2 = locator.Resolve<Needy>();
  // Both results are still held here, so their addresses can be compared without one object
  // reusing the memory of the other.
  EXPECT_NE(n1.get(), n2.get());
  EXPECT_EQ(n1->resolved, 1) << "dependencies are resolved once, right after creation";
  // The nested resolve inside ResolveDependencies reaches the same singleton as a direct one.
  EXPECT_EQ(n1->shape, a);
  EXPECT_EQ(locator.Resolve<Plain>().get(), plain.get());
  locator.Resolve<Triangle>();
  locator.Resolve<Triangle>();
  EXPECT_EQ(calls, 2) << "a getter runs on every resolve";
  // Square does implement IColored, but it was bound as IShape, and Resolve does not search by
  // base class.
  EXPECT_FALSE(locator.Resolve<IColored>()) << "only the exact bound type resolves";
}

// With laziness off the object is constructed by the binding itself, before anything is resolved.
TEST(SdkContainer, EagerSingletonIsMadeAtOnce) {
  ServiceLocator locator;
  Square::made = 0;
  locator.Bind<IShape>().AsSingleton<Square>(false);
  EXPECT_EQ(Square::made, 1);
}

TEST(SdkContainer, SecondBindingIsSkippedAndTheFirstStays) {
  Engine::LogCapture log;
  ServiceLocator locator;
  locator.Bind<IShape>().AsSingleton<Square>(true);
  locator.Bind<IShape>().AsSingleton<Triangle>(true);
  EXPECT_TRUE(log.Contains("Velmora:W: IShape is already binded! Skipped.", Engine::LogLevel::Warning));
  // Four sides, not three: the rejected binding loses its strategy too and leaves the first
  // untouched.
  EXPECT_EQ(locator.Resolve<IShape>()->Sides(), 4);
  EXPECT_TRUE(locator.UnBind<IShape>());
  // The return value tells whether there was something to remove, so a repeated call is harmless
  // and answers false.
  EXPECT_FALSE(locator.UnBind<IShape>());
  EXPECT_FALSE(locator.Resolve<IShape>());
  locator.Bind<Plain>();
  EXPECT_FALSE(locator.Resolve<Plain>()) << "a binding without a strategy resolves to nothing";
}

TEST(SdkContainer, InterfaceLookupsFollowTheBoundTypeWithoutCreatingOthers) {
  ServiceLocator locator;
  // Reset because the last check on the counter expects exactly one Square from this test.
  Square::made = 0;
  locator.Bind<Plain>().FromInstance(std::make_shared<Plain>());
  locator.Bind<Triangle>().FromInstance(std::make_shared<Triangle>());
  locator.Bind<Square>().AsSingleton<Square>(true);
  locator.Bind<Needy>().AsSingleton<Needy>(true);

  // Takes the first match in binding order. Plain is no shape and is passed over, so the Triangle
  // answers.
  Ptr<IShape> first = locator.ResolveInterface<IShape>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Sides(), 3);
  std::vector<Ptr<IShape>> all = locator.ResolveMany<IShape>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->Sides(), 4) << "a pointer adjusted to the second base works";
  // The lazy Square was made for ResolveMany and not a second time.
  EXPECT_EQ(Square::made, 1);
  ASSERT_TRUE(locator.ResolveInterface<IColored>());
  EXPECT_TRUE(locator.ResolveInterface<IResolvable>());
  EXPECT_FALSE(locator.ResolveInterface<std::string>());
}

TEST(SdkContainer, BoundComponentReadsNoneOnceDestroyed) {
  ServiceLocator locator;
  auto* object = Engine::SceneObject::Create("holder");
  auto* shape = object->AddComponent<ShapeComponent>();
  // The cast selects the interface being bound; the component still belongs to its scene object
  // and not to the locator.
  locator.Bind<IShape>().FromInstance(static_cast<IShape*>(shape));
  ASSERT_TRUE(locator.Resolve<IShape>());
  Ptr<IShape> kept = locator.Resolve<IShape>();
  Engine::Destroy(object);
  EXPECT_FALSE(locator.Resolve<IShape>());
  // Destroying the object also empties a pointer handed out earlier, so code that keeps one must
  // check it before use.
  EXPECT_FALSE(kept);
}

// One log pointer serves the whole family of installers. It must point to a living vector before
// any of them runs.
struct Recording : AbstractServiceInstaller {
  static inline std::vector<std::string>* order = nullptr;
};
// Different arguments give different types, which matters because duplicates are recognised by
// type. A run is logged as priority and number, so Service with 2 writes "3.2".
template <InstallerPriority P, int N>
struct Ordered final : Recording {
  InstallerPriority Priority() const override { return P; }
  using AbstractServiceInstaller::Install;
  void Install() override { order->push_back(std::to_string(static_cast<int>(P)) + "." + std::to_string(N)); }
};

TEST(SdkContainer, InstallersRunByPriorityKeepingTheOrderAdded) {
  std::vector<std::string> order;
  Recording::order = &order;
  Engine::LogCapture log;
  ServiceLocator locator;
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Default, 1>>());
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Service, 1>>());
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Module, 1>>());
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Service, 2>>());
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Instant, 1>>());
  EXPECT_EQ(order, std::vector<std::string>{"0.1"}) << "an instant installer runs when added";
  // A new object, but its type was added before, so it is refused.
  locator.AddInstaller(std::make_shared<Ordered<InstallerPriority::Service, 1>>());
  // Matches only up to the angle bracket, since compilers spell template arguments differently.
  EXPECT_TRUE(log.Contains("Velmora:W: Installer already added: Ordered<", Engine::LogLevel::Warning));
  locator.AddInstaller(nullptr);
  EXPECT_TRUE(log.Contains("Velmora:E: Installer cannot be null.", Engine::LogLevel::Error));
  locator.ProcessInstallers();
  // Default was added first and runs last, as 6 is the highest value here; the two Service
  // installers keep the order in which they were added.
  EXPECT_EQ(order, (std::vector<std::string>{"0.1", "2.1", "3.1", "3.2", "6.1"}));
  locator.ProcessInstallers();
  EXPECT_EQ(order.size(), 5u) << "each installer runs once";
  using Last = Ordered<InstallerPriority::Default, 1>;
  // An installer stays registered after it has run, so it can be removed once and only once.
  EXPECT_TRUE(locator.RemoveInstaller<Last>());
  EXPECT_FALSE(locator.RemoveInstaller<Last>());
}

// For a plain class the warning carries the bare name without its namespaces.
TEST(SdkContainer, NamedInstallerDuplicateText) {
  Engine::LogCapture log;
  ServiceLocator locator;
  locator.AddInstaller(std::make_shared<ModulesInitializerInstaller>());
  locator.AddInstaller(std::make_shared<ModulesInitializerInstaller>());
  EXPECT_TRUE(log.Contains("Velmora:W: Installer already added: ModulesInitializerInstaller", Engine::LogLevel::Warning));
}

}  // namespace
