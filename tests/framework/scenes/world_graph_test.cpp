/*
 * Builds small world graphs and checks how a LinearResolver walks them: forward through a node's
 * first connection, backward by searching along the chain from the graph's entry, and by GUID or
 * scene path. MakeGraph takes the entry and a list of nodes with their targets, while the chain
 * cases fill the graph's fields by hand. The last test hands such graphs to the build includes and
 * checks the order of the handles they give.
 */
#include "framework/scenes/world_graph.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "framework/scenes/build_includes.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using namespace SceneTests;

namespace {

// Carries no data: it and MarkerB exist so that a lookup has two property types to tell apart.
class MarkerA : public SceneHandleProperty {
  ENGINE_OBJECT(MarkerA, SceneHandleProperty)
 public:
  MarkerA() = default;
};
class MarkerB final : public SceneHandleProperty {
  ENGINE_OBJECT(MarkerB, SceneHandleProperty)
 public:
  MarkerB() = default;
};
ENGINE_REGISTER(MarkerA, "Tests.Scenes.MarkerA", "Tests")
ENGINE_REGISTER(MarkerB, "Tests.Scenes.MarkerB", "Tests")

std::vector<std::string> Names(const std::vector<SceneHandle*>& handles) {
  // A null handle becomes a visible entry, so a list that holds one fails its comparison with
  // readable text instead of being dereferenced.
  std::vector<std::string> out;
  for (auto* h : handles) out.push_back(h ? h->name() : "<none>");
  return out;
}

TEST(SceneHandleTest, NewHandleIsEmptyAndPropertiesAreFoundByType) {
  auto* h = Engine::Asset::CreateInstance<SceneHandle>();
  EXPECT_TRUE(h->Path().empty());
  EXPECT_FALSE(h->HasReference());
  EXPECT_TRUE(h->Passages().empty());
  EXPECT_EQ(h->GUID().size(), 36u) << "a fresh identity";
  // Starts non-null so that the failing lookup has to clear it; a null start would hide an output
  // left untouched.
  SceneHandle* environment = h;
  EXPECT_FALSE(h->TryGetEnvironment(environment));
  EXPECT_EQ(environment, nullptr);
  MarkerA* a = nullptr;
  // Starts with one element for the same reason: a failed lookup must also empty the list.
  std::vector<MarkerA*> all{nullptr};
  EXPECT_FALSE(h->TryGetProperty(a));
  EXPECT_FALSE(h->TryGetProperties(all));
  EXPECT_TRUE(all.empty()) << "the list is given also when empty";

  auto* first = Engine::Asset::CreateInstance<MarkerA>();
  auto* other = Engine::Asset::CreateInstance<MarkerB>();
  auto* second = Engine::Asset::CreateInstance<MarkerA>();
  // The MarkerB stands between the two MarkerA, so the single lookup must give the first match in
  // list order, and the list lookup must skip the other type and keep the order.
  h->_properties = {first, other, second};
  ASSERT_TRUE(h->TryGetProperty(a));
  EXPECT_EQ(a, first);
  ASSERT_TRUE(h->TryGetProperties(all));
  EXPECT_EQ(all, (std::vector<MarkerA*>{first, second}));

  SceneHandlePassage* entry = SceneHandlePassage::CreateDefault(h);
  EXPECT_EQ(entry->name(), "Entry");
  EXPECT_EQ(entry->Handle(), h);
}

// One chain shape and what the walk must make of it. For example, next = {1, 2, 0, -1} reads A to
// B, B to C, C back to A, and D unconnected.
struct CollectCase {
  const char* name;
  // Next of each of A, B, C, D by index; -1: no connection.
  int next[4];
  std::vector<std::string> finite;
  const char* previousOfA;  // nullptr: fails
  const char* previousOfB;
};

void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.name; }

class CollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(CollectTest, ChainIsWalkedOnceAndPreviousFollowsIt) {
  const CollectCase& c = GetParam();
  SceneHandle* h[4] = {MakeHandle("A"), MakeHandle("B"), MakeHandle("C"), MakeHandle("D")};
  auto* g = Engine::Asset::CreateInstance<WorldGraph>();
  g->_entryNode._connection = EntryOf(h[0]);
  for (int i = 0; i < 4; ++i) {
    WorldGraph::Node node;
    node._sceneHandle = h[i];
    // A node gets at most one connection, from its own entry passage to that of its target, so
    // these chains never branch.
    if (c.next[i] >= 0) node._connections.push_back({EntryOf(h[i]), EntryOf(h[c.next[i]])});
    g->_nodes.push_back(node);
  }
  // The fields were written directly, so the deserialisation hook is run by hand once they are
  // complete and before a resolver gets the graph.
  g->OnAfterDeserialize();
  LinearResolver resolver(g);
  EXPECT_EQ(Names(resolver.CollectScenes()), c.finite);
  auto previous = [&](int i) {
    auto r = resolver.ResolvePrevious(h[i]);
    return r ? r.connectedHandle->name() : std::string("<fail>");
  };
  EXPECT_EQ(previous(0), c.previousOfA ? c.previousOfA : "<fail>");
  EXPECT_EQ(previous(1), c.previousOfB ? c.previousOfB : "<fail>");
  EXPECT_EQ(previous(3), "<fail>") << "D is not on the chain; the walk ends";
}

// EntryToItself is the one case that lists a level twice, while Circle leaves out the A it returns
// to. The previous level is the first one met from the entry: in LoopToLaterLevel both A and C
// lead to B, and A is the answer.
INSTANTIATE_TEST_SUITE_P(Chains, CollectTest,
                         ::testing::Values(CollectCase{"Ends", {1, 2, -1, -1}, {"A", "B", "C"}, nullptr, "A"},
                                           CollectCase{"Circle", {1, 2, 0, -1}, {"A", "B", "C"}, "C", "A"},
                                           CollectCase{"EntryToItself", {0, -1, -1, -1}, {"A", "A"}, "A", nullptr},
                                           // Loops back to B, not to the entry: bounded at the first repeat.
                                           CollectCase{
                                               "LoopToLaterLevel", {1, 2, 1, -1}, {"A", "B", "C"}, nullptr, "A"},
                                           CollectCase{"LevelToItself", {1, 1, -1, -1}, {"A", "B"}, nullptr, "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorldGraphTest, NextAndPreviousUseTheFirstConnectionAndItsPassages) {
  auto* a = MakeHandle("A");
  auto* b = MakeHandle("B");
  auto* c = MakeHandle("C");
  auto* g = MakeGraph(a, {{a, {b, c}}, {b, {c}}, {c, {}}});
  LinearResolver resolver(g);
  auto next = resolver.ResolveNext(a);
  ASSERT_TRUE(next);
  EXPECT_EQ(next.connectedHandle, b) << "only the first connection counts";
  EXPECT_EQ(next.ownPassage, EntryOf(a));
  EXPECT_EQ(next.connectedPassage, EntryOf(b));
  EXPECT_FALSE(resolver.ResolveNext(c));
  // Seen from the far end of the same connection the passages swap roles: own is now b's and
  // connected is a's.
  auto previous = resolver.ResolvePrevious(b);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous.connectedHandle, a);
  EXPECT_EQ(previous.ownPassage, EntryOf(b)) << "the connection's far end";
  EXPECT_EQ(previous.connectedPassage, EntryOf(a));

  // A start the graph does not know, by GUID, fails; a copy with the same GUID is the graph's own.
  auto* stranger = MakeHandle("B");
  EXPECT_FALSE(resolver.ResolveNext(stranger));
  EXPECT_FALSE(resolver.ResolveNext(nullptr));
  // With b's GUID the stranger stands for b, whose first connection leads to c. The lookup goes by
  // GUID, not by pointer.
  stranger->_guid = b->_guid;
  EXPECT_EQ(resolver.ResolveNext(stranger).connectedHandle, c);
}

TEST(WorldGraphTest, GuidsResolveToTheirLevelAndAnythingElseToTheEntry) {
  auto* a = MakeHandle("A");
  auto* b = MakeHandle("B");
  auto* g = MakeGraph(a, {{a, {b}}, {b, {}}});
  LinearResolver resolver(g);
  EXPECT_EQ(resolver.ResolveGUID(b->GUID()).connectedHandle, b);
  // A lookup by GUID travels along no connection, so there is no passage of its own to report.
  EXPECT_EQ(resolver.ResolveGUID(b->GUID()).ownPassage, nullptr);
  EXPECT_EQ(resolver.ResolveGUID("").connectedHandle, a);
  EXPECT_EQ(resolver.ResolveGUID(MakeHandle("X")->GUID()).connectedHandle, a);
  EXPECT_EQ(resolver.ResolveGUID("").connectedPassage, EntryOf(a));

  // The nodes and their connection are as before, but a null entry leaves nothing to fall back on
  // and nowhere to begin a walk.
  auto* noEntry = MakeGraph(nullptr, {{a, {b}}, {b, {}}});
  LinearResolver lost(noEntry);
  EXPECT_FALSE(lost.ResolveGUID(""));
  EXPECT_FALSE(lost.ResolveEntryPoint());
  EXPECT_TRUE(lost.CollectScenes().empty());
  EXPECT_FALSE(lost.ResolvePrevious(b)) << "no walk without an entry";
}

TEST(WorldGraphTest, DuplicateNodesAreIgnoredAndDuplicateGuidsRefuseTheGraph) {
  // Capturing starts before the graph is built, because the message is logged while MakeGraph
  // runs.
  Engine::LogCapture log;
  auto* a = MakeHandle("A");
  auto* b = MakeHandle("B");
  auto* g = MakeGraph(a, {{b, {}}, {a, {b}}, {b, {a}}});
  EXPECT_TRUE(log.Contains("There is duplicate entries of SceneHandle's in nodes list, they will be ignored",
                           Engine::LogLevel::Info));
  // The order is that of the node list, not of a walk from the entry, which would begin with A.
  EXPECT_EQ(Names(g->GetAllSceneHandles()), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(g->GetConnections(b).empty()) << "the first node of B counts";
  EXPECT_TRUE(g->GetConnections(MakeHandle("Z")).empty());

  auto* twin = MakeHandle("A2");
  // The same handle listed twice is tolerated, but two handles with one GUID are not. The graph
  // can still be built; it is the resolver's constructor that refuses it.
  twin->_guid = a->_guid;
  auto* bad = MakeGraph(a, {{a, {twin}}, {twin, {}}});
  EXPECT_THROW(LinearResolver resolver(bad), Engine::ArgumentError);
}

TEST(WorldGraphTest, ScenePathsMatchIgnoringCaseOnlyForHandlesInTheBuild) {
  auto* a = MakeHandle("Level");
  auto* outside = MakeHandle("Other", false);
  LinearResolver resolver(MakeGraph(a, {{outside, {}}, {a, {}}}));
  SceneHandle* found = nullptr;
  ASSERT_TRUE(resolver.TryGetHandleFromScenePath("SCENES/level", found));
  EXPECT_EQ(found, a);
  // The variable still holds a from the lookup above, so a miss has to reset it to null.
  EXPECT_FALSE(resolver.TryGetHandleFromScenePath("scenes/Other", found));
  EXPECT_EQ(found, nullptr);
}

TEST(BuildIncludesTest, GraphsGiveTheirLevelsThenEachEnvironmentOnce) {
  auto* a = MakeHandle("A");
  auto* b = MakeHandle("B");
  auto* c = MakeHandle("C");
  auto* env = MakeHandle("Env");
  a->_environment = env;
  b->_environment = env;
  c->_environment = a;  // an environment that is also a level
  auto* include = Engine::Asset::CreateInstance<WorldGraphsBuildInclude>();
  include->_worldGraphs = {MakeGraph(a, {{a, {b}}, {b, {}}}), MakeGraph(b, {{b, {c}}, {c, {}}})};
  // Levels come graph by graph with repeats kept, so B appears twice. Environments follow without
  // repeats among themselves: Env serves both A and B but is listed once, and A comes again as the
  // environment of C although it is already there as a level.
  EXPECT_EQ(Names(include->GetHandles()), (std::vector<std::string>{"A", "B", "B", "C", "Env", "A"}));

  auto* byHandle = Engine::Asset::CreateInstance<SceneHandlersBuildInclude>();
  byHandle->_handles = {c, nullptr, a};
  auto* settings = Engine::Asset::CreateInstance<BuildScenesIncludeProjectSettings>();
  settings->_includes = {byHandle, include};
  ASSERT_EQ(BuildScenesIncludeProjectSettings::Get(), settings);
  ASSERT_EQ(settings->GetBuildSceneIncludes().size(), 2u);
  // The includes keep their order in the settings, and the null between c and a is skipped.
  EXPECT_EQ(Names(settings->GetBuildSceneIncludes()[0]->GetHandles()), (std::vector<std::string>{"C", "A"}));
}

}  // namespace
