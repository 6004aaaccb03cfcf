/*
 * Builds scene objects, tracks their active state and layer, and finds components across the
 * loaded scenes. Added components go through Attach, which sets owner and name, registers the
 * class and merges its callback bits before the world is told. Active state is cached per object
 * against one shared stamp, so a change anywhere makes every cached answer stale at once. The
 * lookup by type gathers candidates class by class, then keeps and orders those whose topmost
 * parent is a loaded root.
 */
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/internal/scene_manager.hpp"
#include "engine/internal/transform.hpp"
#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(SceneObject, "Engine.GameObject", "Engine")

// --- SceneObject --------------------------------------------------------------------

SceneObject::SceneObject(std::string name) {
  SetName(std::move(name));
  // The transform repeats Attach's steps by hand, except that World::Internal::OnAttached is not
  // called for it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->object_ = this;
  t->frameCallbacks_ = detail::OverriddenFrameCallbacks<Transform>();
  // The parameter was moved from above, so the stored name is read back through `this`.
  t->SetName(this->name());
  detail::ComponentTypes::Add(t.get());
  componentCallbacks_ |= t->frameCallbacks_;
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
  return World::Internal::CreateObject(std::move(name), SceneManager::GetActiveScene().handle());
}
SceneObject* SceneObject::Create(std::string name, Scene scene) {
  return World::Internal::CreateObject(std::move(name), scene.handle());
}

// Only ever counts up, so a cached answer is never taken for a later
// hierarchy's (no reset between tests needed).
std::uint64_t SceneObject::hierarchyStamp_ = 1;

// Climbs only until an ancestor whose stamp is current. If the stamp goes from 7 to 8, the first
// query on an active grandchild refreshes its active parent and the root too; a sibling's query
// then stops at the parent. Destruction is not part of the cached value: activeInHierarchy tests
// it separately.
bool SceneObject::ActiveChain() const {
  if (activeStamp_ != hierarchyStamp_) {
    const SceneObject* parent = parentObject();
    activeChain_ = activeSelf_ && (!parent || parent->ActiveChain());
    activeStamp_ = hierarchyStamp_;
  }
  return activeChain_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag flips, and the stamp must be bumped before the second read, or
  // that would return the cached answer. Under an inactive parent both reads are false, so the
  // world is not told although activeSelf changed.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  HierarchyChanged();
  const bool now = activeInHierarchy();
  if (was != now) World::Internal::OnActiveChanged(this, now);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
  // Setting the same layer again leaves the counters alone, so readers comparing them do no
  // needless work.
  if (layer != layer_) {
    ++layerChanges_;
    if (transform_->watched_) ++Transform::watchedChanges_;
  }
  layer_ = layer;
}

SceneObject* SceneObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  // The static_cast below relies on this check.
  if (!type.createObject || !TypeOf<Component>().IsAssignableFrom(type)) {
    Debug::LogError("Cannot add a component of type " + type.fullName + ".", this);
    return nullptr;
  }
  std::unique_ptr<Object> made = type.createObject();
  auto* c = static_cast<Component*>(made.release());
  // Set before Attach, which merges these bits into componentCallbacks_.
  c->frameCallbacks_ = type.frameCallbacks;
  Attach(std::unique_ptr<Component>(c));
  return c;
}

// Returns the first live match in attach order; a derived class matches its base.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroyed() && type.IsAssignableFrom(c->GetType())) return c.get();
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->SetName(name());
  Component* raw = component.get();
  detail::ComponentTypes::Add(raw);
  componentCallbacks_ |= raw->frameCallbacks_;
  components_.push_back(std::move(component));
  // Comes last, so the world sees a component that already has its owner and its place in the
  // list.
  World::Internal::OnAttached(raw);
}

// --- free functions -------------------------------------------------------------------

void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }

namespace detail {

namespace {
// Which classes a lookup type matches, learnt as classes appear; a class
// with no live component yet waits in `unknown`.
struct ClassMatches {
  // The next class number to examine. Starts at 1 because ComponentAs treats 0 as a component
  // without a number.
  std::uint32_t scanned = 1;
  std::vector<std::uint32_t> matching;
  std::vector<std::uint32_t> unknown;
};

// Whether a class matches, or -1 while none of its components is alive to ask.
int ClassMatch(bool (*matches)(Component*), std::uint32_t id) {
  const std::vector<Component*>& list = ComponentTypes::Attached(id);
  const auto sample = std::find_if(list.begin(), list.end(), [](const Component* c) { return !c->destroyed(); });
  // A component half torn down would answer for the class being destroyed.
  if (sample == list.end() || typeid(**sample) != ComponentTypes::TypeOf(id)) return -1;
  return matches(*sample) ? 1 : 0;
}
}  // namespace

// The result lives in a static buffer that the next lookup of any type overwrites, so callers copy
// what they need first.
const std::vector<Component*>& FindAttached(bool (*matches)(Component*), bool includeInactive) {
  // One test per lookup type: its matches are kept under it.
  static std::unordered_map<bool (*)(Component*), ClassMatches> byTest;
  ClassMatches& classes = byTest[matches];
  static std::vector<Component*> found;
  static std::vector<Component*> sorted;
  static std::vector<std::size_t> keys;  // per component: root, child indices, component index
  static std::vector<std::pair<std::size_t, std::size_t>> spans;
  static std::vector<std::size_t> order;
  static std::uint64_t stamp = 0;
  found.clear();
  // A class's answer never changes: ask each one once, when it has a component.
  const auto learn = [&](std::uint32_t id) {
    const int match = ClassMatch(matches, id);
    if (match > 0) classes.matching.push_back(id);
    return match >= 0;
  };
  // The predicate also records matches: a class leaves `unknown` once it has answered, whether yes
  // or no.
  std::erase_if(classes.unknown, learn);
  for (const std::uint32_t count = ComponentTypes::Count(); classes.scanned < count; ++classes.scanned)
    if (!learn(classes.scanned)) classes.unknown.push_back(classes.scanned);
  for (const std::uint32_t id : classes.matching) {
    for (Component* c : ComponentTypes::Attached(id)) {
      if (c->destroyed() || !c->gameObject()) continue;
      if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
      found.push_back(c);
    }
  }
  if (found.empty()) return found;

  // Only what hangs under a root of a loaded scene (not prefab templates),
  // ordered as the walk meets it: roots in scene order, then depth first, an
  // object's own components before its children.
  ++stamp;
  // Marking roots with a fresh stamp makes marks from earlier lookups stale without clearing them.
  // The stamp is at least 1 here, so an object never marked cannot pass as a root.
  std::vector<SceneObject*>& roots = LoadedRoots();
  for (std::size_t i = 0; i < roots.size(); ++i) {
    roots[i]->findStamp_ = stamp;
    roots[i]->findOrder_ = i;
  }
  roots.clear();
  // The top bit puts child indices after component indices at the same depth. Component 2 on the
  // first child of root 1 pushes 2, kChild|0, 1, reversed to {1, kChild|0, 2}; the root's own
  // component 3 has {1, 3} and sorts first.
  constexpr std::size_t kChild = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
  keys.clear();
  spans.clear();
  std::size_t kept = 0;
  for (Component* c : found) {
    const SceneObject* o = c->gameObject();
    const std::size_t start = keys.size();
    const auto& own = o->components_;
    keys.push_back(static_cast<std::size_t>(
        std::find_if(own.begin(), own.end(), [c](const auto& p) { return p.get() == c; }) - own.begin()));
    bool reached = true;
    while (Transform* parent = o->transform()->parent()) {
      const auto& children = parent->children();
      keys.push_back(kChild | static_cast<std::size_t>(std::find(children.begin(), children.end(), o->transform()) -
                                                       children.begin()));
      o = parent->gameObject();
      if (!includeInactive && o->destroyed()) reached = false;
    }
    if (!reached || o->destroyed() || o->findStamp_ != stamp) {
      // Drops the partial key, so spans[i] keeps describing found[i].
      keys.resize(start);
      continue;
    }
    keys.push_back(o->findOrder_);
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
    // Compacts in place: `kept` never passes the read position, so no unread entry is overwritten.
    found[kept++] = c;
    spans.emplace_back(start, keys.size() - start);
  }
  found.resize(kept);
  if (found.size() < 2) return found;
  order.resize(found.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, since keys differ in length and spans must stay paired with components. No two
  // components share a key, so an unstable sort is enough.
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    const auto ka = keys.begin() + static_cast<std::ptrdiff_t>(spans[a].first);
    const auto kb = keys.begin() + static_cast<std::ptrdiff_t>(spans[b].first);
    return std::lexicographical_compare(ka, ka + static_cast<std::ptrdiff_t>(spans[a].second), kb,
                                        kb + static_cast<std::ptrdiff_t>(spans[b].second));
  });
  sorted.clear();
  for (std::size_t i : order) sorted.push_back(found[i]);
  // Swapping keeps both buffers' capacity for later calls.
  found.swap(sorted);
  return found;
}

std::vector<SceneObject*>& LoadedRoots() {
  static std::vector<SceneObject*> roots;
  roots.clear();
  SceneManager::Internal::AppendLoadedRoots(roots);
  return roots;
}
}  // namespace detail

void DontDestroyOnLoad(Object* object) {
  // Null, and objects that are neither a scene object nor a component, end up as null and are
  // ignored.
  SceneObject* obj = dynamic_cast<SceneObject*>(object);
  if (!obj) {
    if (auto* c = dynamic_cast<Component*>(object)) obj = c->gameObject();
  }
  if (!obj || obj->destroyed()) return;
  if (obj->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", obj);
    return;
  }
  const int persistent = SceneManager::PersistentScene().handle();
  if (obj->scene().handle() == persistent) return;
  // Must precede JoinScene, while the object still reports the scene whose root list holds it.
  SceneManager::Internal::RemoveRoot(obj->scene().handle(), obj);
  // The whole hierarchy moves with its root.
  Transform::Internal::JoinScene(*obj->transform(), persistent);
  SceneManager::Internal::AddRoot(persistent, obj);
}

}  // namespace Engine
