#pragma once
// Levels built in code for the scene tests: handles with one "Entry"
// passage, graphs whose nodes connect those passages, and a build list with
// an empty scene per handle.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset.hpp"
#include "engine/scene.hpp"
#include "framework/scenes/scene_handle.hpp"
#include "framework/core/value_source.hpp"
#include "framework/scenes/world_graph.hpp"

namespace SceneTests {

using namespace Tarnwick::SceneManagement::Runtime;

// A handle named `name` for the scene "scenes/<name>", with an "Entry" passage.
inline SceneHandle* MakeHandle(const std::string& name, bool inBuild = true) {
  auto* h = Engine::Asset::CreateInstance<SceneHandle>();
  h->SetName(name);
  h->_buildPath = "scenes/" + name;
  h->_buildHasRefernece = inBuild;
  h->_passages.emplace_back(SceneHandlePassage::CreateDefault(h));
  return h;
}

inline SceneHandlePassage* EntryOf(const SceneHandle* h) { return h->_passages.front().Get(); }

// Nodes in order; each pair links a node's Entry to the target's Entry.
struct Link {
  SceneHandle* from;
  std::vector<SceneHandle*> to;
};

inline WorldGraph* MakeGraph(SceneHandle* entry, std::initializer_list<Link> nodes) {
  auto* g = Engine::Asset::CreateInstance<WorldGraph>();
  if (entry) g->_entryNode._connection = EntryOf(entry);
  for (const Link& link : nodes) {
    WorldGraph::Node node;
    node._sceneHandle = link.from;
    for (SceneHandle* target : link.to) {
      WorldGraph::Connection c;
      c._from = EntryOf(link.from);
      c._to = EntryOf(target);
      node._connections.push_back(c);
    }
    g->_nodes.push_back(node);
  }
  g->OnAfterDeserialize();
  return g;
}

// The build list: one empty scene per handle path, in order.
inline void SetBuild(std::initializer_list<const SceneHandle*> handles) {
  std::vector<Engine::SceneManager::BuildEntry> build;
  for (const SceneHandle* h : handles) build.push_back({h->Path(), nullptr});
  Engine::SceneManager::SetBuildList(std::move(build));
}

template <typename T>
std::shared_ptr<ConstantValueSource<T>> Constant(T value) {
  return std::make_shared<ConstantValueSource<T>>(std::move(value));
}

// Keeps every value written, in order.
template <typename T>
class RecordingSource final : public IValueSource<T> {
 public:
  explicit RecordingSource(T initial = T{}) : value_(std::move(initial)) {}
  const T& Value() const override { return value_; }
  void SetValue(const T& value) override {
    value_ = value;
    writes.push_back(value);
  }
  std::vector<T> writes;

 private:
  T value_;
};

}  // namespace SceneTests
