#pragma once
// Level graphs: scene handles joined by connections between their passages,
// with an entry passage where play begins; resolvers that answer which level
// a saved GUID names and which level comes after or before another; and the
// selectors that give a level manager its graph.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/asset.hpp"
#include "framework/scenes/scene_handle.hpp"

namespace Tarnwick::SceneManagement::Runtime {

class WorldGraphManager;

class WorldGraph : public Engine::Asset, public Engine::ISerializationCallbackReceiver {
  ENGINE_OBJECT(WorldGraph, Engine::Asset)
 public:
  // The common base of the two node kinds; no members of its own.
  struct NodeBase {};

  struct EntryNode : NodeBase {
    ENGINE_TYPE(EntryNode)
   public:
    SceneHandlePassage* Connection() const { return _connection.Get(); }
    Engine::Ref<SceneHandlePassage> _connection;
  };

  struct Connection {
    ENGINE_TYPE(Connection)
   public:
    // A passage of the node's own scene.
    SceneHandlePassage* From() const { return _from.Get(); }
    // A passage of the connected scene; its Handle is that scene.
    SceneHandlePassage* To() const { return _to.Get(); }
    Engine::Ref<SceneHandlePassage> _from;
    Engine::Ref<SceneHandlePassage> _to;
  };

  struct Node : NodeBase {
    ENGINE_TYPE(Node)
   public:
    SceneHandle* Handle() const { return _sceneHandle.Get(); }
    const std::vector<WorldGraph::Connection>& Connections() const { return _connections; }
    int ConnectionsCount() const { return static_cast<int>(_connections.size()); }
    const WorldGraph::Connection& operator[](int index) const {
      return _connections.at(static_cast<std::size_t>(index));
    }

    Engine::Ref<SceneHandle> _sceneHandle;
    std::vector<WorldGraph::Connection> _connections;
  };

  WorldGraph() = default;

  bool ForceIncludeScenesToBuild() const { return _forceIncludeScenesToBuild; }

  // The handles with a node, in node-list order (first occurrences).
  std::vector<SceneHandle*> GetAllSceneHandles() const;
  bool ContainsNode(const SceneHandle* handle) const;
  // The handle's node's connections; none when the handle has no node.
  const std::vector<Connection>& GetConnections(const SceneHandle* handle) const;
  bool TryGetEntryPoint(SceneHandlePassage*& passage) const;

  // Rebuilds the handle-to-node lookup; duplicate handles are logged and ignored.
  void OnAfterDeserialize() override;
  void OnBeforeSerialize() override {}

  bool _forceIncludeScenesToBuild = true;
  EntryNode _entryNode;
  std::vector<Node> _nodes;

 private:
  const Node* FindNode(const SceneHandle* handle) const;

  // Handle to index in _nodes.
  std::unordered_map<const SceneHandle*, std::size_t> _connectionsDictonary;
  std::vector<const SceneHandle*> _handleOrder;
};

class WorldGraphResolver {
 public:
  struct ResolveResult {
    bool status = false;
    SceneHandlePassage* ownPassage = nullptr;
    SceneHandle* connectedHandle = nullptr;
    SceneHandlePassage* connectedPassage = nullptr;

    explicit operator bool() const { return status; }
    static ResolveResult Success(SceneHandlePassage* own, SceneHandle* connected,
                                 SceneHandlePassage* connectedPassage) {
      return {true, own, connected, connectedPassage};
    }
    static ResolveResult Fail() { return {}; }
  };

  // Throws ArgumentError when two handles of the graph share a GUID text.
  explicit WorldGraphResolver(const WorldGraph* graph);
  virtual ~WorldGraphResolver() = default;

  virtual ResolveResult ResolveNext(const SceneHandle* start) const = 0;
  virtual ResolveResult ResolvePrevious(const SceneHandle* start) const = 0;
  virtual ResolveResult ResolveEntryPoint() const;

  const std::vector<SceneHandle*>& AllSceneHandles() const { return allHandles; }
  const WorldGraph* Graph() const { return graph; }
  // The first handle matching the path as the scene manager compares them.
  bool TryGetHandleFromScenePath(const std::string& path, SceneHandle*& handle) const;
  // The handle with that GUID text; any other text gives the entry point.
  ResolveResult ResolveGUID(const std::string& guid) const;

 protected:
  // The graph's own handle for the start's GUID; none when unknown.
  SceneHandle* OwnHandle(const SceneHandle* start) const;

  const WorldGraph* graph;
  std::vector<SceneHandle*> allHandles;
  std::unordered_map<std::string, SceneHandle*> _guids;
};

// Reads the graph as a chain: the next level is the target of a node's first
// connection.
class LinearResolver final : public WorldGraphResolver {
 public:
  using WorldGraphResolver::WorldGraphResolver;

  ResolveResult ResolveNext(const SceneHandle* start) const override;
  // Walks the chain from the entry; a walk that cannot meet the start ends
  // after every handle of the graph was passed, and fails.
  ResolveResult ResolvePrevious(const SceneHandle* start) const override;

  // Visits the chain's handles from the entry until `visit` returns false or
  // the chain ends. Without allowInfiniteCollection the walk stops before the
  // entry comes round again, or before any handle already visited (a chain
  // that loops back to a later level); with it, the caller decides when to stop.
  void CollectScenes(bool allowInfiniteCollection, const std::function<bool(SceneHandle*)>& visit) const;
  // The finite walk as a list.
  std::vector<SceneHandle*> CollectScenes() const;
  static std::vector<SceneHandle*> CollectScenes(const WorldGraph* graph);
};

class WorldGraphSelector {
  ENGINE_TYPE(WorldGraphSelector)
 public:
  struct GraphContext {
    const WorldGraph* graph = nullptr;
    std::shared_ptr<WorldGraphResolver> resolver;

    GraphContext() = default;
    explicit GraphContext(const WorldGraph* g) : graph(g), resolver(std::make_shared<LinearResolver>(g)) {}
  };

  WorldGraphSelector() = default;
  WorldGraphSelector(const WorldGraphSelector&) = delete;
  WorldGraphSelector& operator=(const WorldGraphSelector&) = delete;
  virtual ~WorldGraphSelector() = default;

  virtual const GraphContext& CurrentContext() const = 0;
  virtual std::vector<WorldGraph*> GetAdditionalGraphs() const = 0;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }

  void Init(WorldGraphManager* manager);
  // None once the manager is destroyed; a shared selector may outlive it.
  Engine::Ref<WorldGraphManager> graphManager;

 protected:
  virtual void Init() = 0;
};

class DefaultWorldGraphSelector final : public WorldGraphSelector {
  ENGINE_TYPE(DefaultWorldGraphSelector)
 public:
  const GraphContext& CurrentContext() const override { return _context; }
  std::vector<WorldGraph*> GetAdditionalGraphs() const override { return {}; }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

 protected:
  // A context for the manager's own graph.
  void Init() override;

 private:
  GraphContext _context;
};

}  // namespace Tarnwick::SceneManagement::Runtime
