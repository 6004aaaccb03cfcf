/*
 * Turns the authored node list of a level graph into lookups by handle and answers which scene
 * comes first, next or before another. After loading, the graph indexes its nodes; a resolver then
 * takes the graph's handles and indexes them by GUID, so the graph must have been deserialized
 * before a resolver is built on it. The linear resolver follows the first connection of each node
 * from the entry passage, and both its scene list and its backward search rest on that one walk.
 * Selectors supply the graph to use.
 */
#include "framework/scenes/world_graph.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Tarnwick::SceneManagement::Runtime {

ENGINE_REGISTER(WorldGraph::EntryNode, "Tarnwick.SceneManagement.Runtime.WorldGraph+EntryNode",
                "Tarnwick.SceneManagement.Runtime", .Field("_connection", &WorldGraph::EntryNode::_connection))
ENGINE_REGISTER(WorldGraph::Connection, "Tarnwick.SceneManagement.Runtime.WorldGraph+Connection",
                "Tarnwick.SceneManagement.Runtime",
                .Field("_from", &WorldGraph::Connection::_from)
                .Field("_to", &WorldGraph::Connection::_to))
ENGINE_REGISTER(WorldGraph::Node, "Tarnwick.SceneManagement.Runtime.WorldGraph+Node", "Tarnwick.SceneManagement.Runtime",
                .Field("_sceneHandle", &WorldGraph::Node::_sceneHandle)
                .Field("_connections", &WorldGraph::Node::_connections))
ENGINE_REGISTER(WorldGraph, "Tarnwick.SceneManagement.Runtime.WorldGraph", "Tarnwick.SceneManagement.Runtime",
                .Field("_forceIncludeScenesToBuild", &WorldGraph::_forceIncludeScenesToBuild)
                .Field("_entryNode", &WorldGraph::_entryNode)
                .Field("_nodes", &WorldGraph::_nodes))
ENGINE_REGISTER(WorldGraphSelector, "Tarnwick.SceneManagement.Runtime.WorldGraphSelector",
                "Tarnwick.SceneManagement.Runtime")
ENGINE_REGISTER(DefaultWorldGraphSelector, "Tarnwick.SceneManagement.Runtime.DefaultWorldGraphSelector",
                "Tarnwick.SceneManagement.Runtime", .Base<WorldGraphSelector>())

// --- WorldGraph -------------------------------------------------------------------

void WorldGraph::OnAfterDeserialize() {
  // Cleared first, so that deserializing again rebuilds both lookups. The nodes A, none, B, A give
  // the indices A 0 and B 2 and the order A, B: the first node of a handle wins, and the order
  // list keeps the authored sequence, which pointer keys do not express.
  _connectionsDictonary.clear();
  _handleOrder.clear();
  for (std::size_t i = 0; i < _nodes.size(); ++i) {
    const SceneHandle* handle = _nodes[i].Handle();
    if (!handle) continue;
    if (_connectionsDictonary.contains(handle)) {
      Engine::Debug::Log("There is duplicate entries of SceneHandle's in nodes list, they will be ignored", this);
      continue;
    }
    _connectionsDictonary.emplace(handle, i);
    _handleOrder.push_back(handle);
  }
}

// The index dates from the last deserialization, so the range and the node's handle are checked
// again. A node list changed since then gives null and not the wrong node.
const WorldGraph::Node* WorldGraph::FindNode(const SceneHandle* handle) const {
  if (!handle) return nullptr;
  auto it = _connectionsDictonary.find(handle);
  if (it == _connectionsDictonary.end() || it->second >= _nodes.size()) return nullptr;
  const Node& node = _nodes[it->second];
  return node.Handle() == handle ? &node : nullptr;
}

std::vector<SceneHandle*> WorldGraph::GetAllSceneHandles() const {
  std::vector<SceneHandle*> out;
  out.reserve(_handleOrder.size());
  // Goes through the nodes because the order list holds const pointers, while callers get the
  // modifiable handle.
  for (const SceneHandle* h : _handleOrder)
    if (const Node* node = FindNode(h)) out.push_back(node->Handle());
  return out;
}

bool WorldGraph::ContainsNode(const SceneHandle* handle) const { return FindNode(handle) != nullptr; }

const std::vector<WorldGraph::Connection>& WorldGraph::GetConnections(const SceneHandle* handle) const {
  // A shared empty list lets the method return a reference for an unknown handle too.
  static const std::vector<Connection> none;
  const Node* node = FindNode(handle);
  return node ? node->_connections : none;
}

bool WorldGraph::TryGetEntryPoint(SceneHandlePassage*& passage) const {
  passage = _entryNode.Connection();
  return passage != nullptr;
}

// --- resolvers ----------------------------------------------------------------------

WorldGraphResolver::WorldGraphResolver(const WorldGraph* g) : graph(g) {
  // Without a graph the resolver stays empty, and its lookups fail instead of reading through
  // null.
  if (!graph) return;
  allHandles = graph->GetAllSceneHandles();
  // One handle listed twice has already been reduced to one entry by the graph, so a clash here
  // means two different handles with the same GUID, which a lookup by id could not tell apart.
  for (SceneHandle* handle : allHandles)
    if (!_guids.emplace(handle->GUID(), handle).second)
      throw Engine::ArgumentError("An item with the same key has already been added. Key: " + handle->GUID());
}

// Matches by GUID and not by pointer, so another handle object with the same identity leads to the
// one this graph holds. A non-null result also implies that the graph is not null, which the
// resolve methods rely on.
SceneHandle* WorldGraphResolver::OwnHandle(const SceneHandle* start) const {
  if (!start) return nullptr;
  auto it = _guids.find(start->GUID());
  return it == _guids.end() ? nullptr : it->second;
}

bool WorldGraphResolver::TryGetHandleFromScenePath(const std::string& path, SceneHandle*& handle) const {
  for (SceneHandle* h : allHandles)
    if (SceneManager::Compare(h, path)) {
      handle = h;
      return true;
    }
  handle = nullptr;
  return false;
}

// An id the graph does not know, such as one of a scene since removed from it, falls back to the
// entry point. A scene found by id comes without passages, because no connection was followed.
WorldGraphResolver::ResolveResult WorldGraphResolver::ResolveGUID(const std::string& guid) const {
  if (auto it = _guids.find(guid); it != _guids.end()) return ResolveResult::Success(nullptr, it->second, nullptr);
  return ResolveEntryPoint();
}

WorldGraphResolver::ResolveResult WorldGraphResolver::ResolveEntryPoint() const {
  SceneHandlePassage* passage = nullptr;
  // An entry passage that belongs to no scene cannot be entered.
  if (!graph || !graph->TryGetEntryPoint(passage) || !passage->Handle()) return ResolveResult::Fail();
  return ResolveResult::Success(nullptr, passage->Handle(), passage);
}

WorldGraphResolver::ResolveResult LinearResolver::ResolveNext(const SceneHandle* start) const {
  SceneHandle* own = OwnHandle(start);
  if (!own || !graph->ContainsNode(own)) return ResolveResult::Fail();
  // Only the first connection counts; further ones do not affect the linear order.
  const auto& connections = graph->GetConnections(own);
  if (connections.empty()) return ResolveResult::Fail();
  const WorldGraph::Connection& first = connections.front();
  // A connection whose far end names no scene leads nowhere.
  if (!first.To() || !first.To()->Handle()) return ResolveResult::Fail();
  return ResolveResult::Success(first.From(), first.To()->Handle(), first.To());
}

// Connections are looked up from their starting node, so the predecessor is found by walking
// forward and remembering the last handle. In the loop A, B, C, A the predecessor of A appears on
// the fourth visit, as C; the first visit has none before it. The bound there is 3 + 2 = 5 visits,
// which ends the walk when the handle is never reached.
WorldGraphResolver::ResolveResult LinearResolver::ResolvePrevious(const SceneHandle* start) const {
  SceneHandle* own = OwnHandle(start);
  if (!own || !graph->ContainsNode(own)) return ResolveResult::Fail();
  // Every reachable handle has been passed, one of them twice, after this many steps.
  const std::size_t bound = allHandles.size() + 2;
  std::size_t steps = 0;
  const SceneHandle* previous = nullptr;
  ResolveResult result = ResolveResult::Fail();
  CollectScenes(true, [&](SceneHandle* current) {
    if (current == own && previous) {
      const auto& connections = graph->GetConnections(previous);
      if (!connections.empty() && connections.front().From() && connections.front().From()->Handle()) {
        const WorldGraph::Connection& first = connections.front();
        // The ends are swapped, since the step leads back from the connection's far side to its
        // near side.
        result = ResolveResult::Success(first.To(), first.From()->Handle(), first.From());
        return false;
      }
    }
    previous = current;
    return ++steps < bound;
  });
  return result;
}

// With allowInfiniteCollection a looped graph is walked round and round, and only the visitor can
// stop it by returning false. Otherwise the loop A, B, C, A gives A, B, C and ends when A would
// come again.
void LinearResolver::CollectScenes(bool allowInfiniteCollection, const std::function<bool(SceneHandle*)>& visit) const {
  const ResolveResult entry = ResolveEntryPoint();
  if (!entry) return;
  if (!visit(entry.connectedHandle)) return;
  std::vector<const SceneHandle*> visited{entry.connectedHandle};
  ResolveResult r = ResolveNext(entry.connectedHandle);
  while (r) {
    if (!visit(r.connectedHandle)) return;
    if (allowInfiniteCollection) {
      r = ResolveNext(r.connectedHandle);
      continue;
    }
    visited.push_back(r.connectedHandle);
    r = ResolveNext(r.connectedHandle);
    // Checked from the second result on, so an entry leading to itself gives it twice.
    if (r && std::find(visited.begin(), visited.end(), r.connectedHandle) != visited.end()) return;
  }
}

std::vector<SceneHandle*> LinearResolver::CollectScenes() const {
  std::vector<SceneHandle*> out;
  CollectScenes(false, [&](SceneHandle* h) {
    out.push_back(h);
    return true;
  });
  return out;
}

std::vector<SceneHandle*> LinearResolver::CollectScenes(const WorldGraph* graph) {
  return LinearResolver(graph).CollectScenes();
}

// --- selectors ------------------------------------------------------------------------

void WorldGraphSelector::Init(WorldGraphManager* manager) {
  // Stored before the overridable Init runs, because an override may read the manager, as the
  // default selector does.
  graphManager = manager;
  Init();
}

void DefaultWorldGraphSelector::Init() {
  // Without a manager the context is built on a null graph.
  _context = GraphContext(graphManager ? graphManager->DefaultGraph() : nullptr);
}

}  // namespace Tarnwick::SceneManagement::Runtime
