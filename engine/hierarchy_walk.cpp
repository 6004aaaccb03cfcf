/*
 * Flattens a hierarchy with an explicit stack instead of recursion, borrowing the vectors of the
 * current nesting depth from a shared pool until the walk is destroyed.
 */
#include "engine/hierarchy_walk.hpp"

#include <deque>

#include "engine/component.hpp"

namespace Engine::detail {

namespace {
struct Scratch {
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack;
};
// One per nesting depth; a deque keeps the entries in place as it grows.
std::deque<Scratch>& Pool() {
  static std::deque<Scratch> pool;
  return pool;
}
std::size_t g_depth = 0;
}  // namespace

HierarchyWalk::HierarchyWalk(SceneObject* root, bool activeOnly) {
  std::deque<Scratch>& pool = Pool();
  if (pool.size() <= g_depth) pool.emplace_back();
  Scratch& s = pool[g_depth++];
  order_ = &s.order;
  s.order.clear();
  s.stack.clear();
  // The depth is already taken, so an empty walk is still balanced by the destructor.
  if (!root) return;
  s.stack.push_back(root);
  while (!s.stack.empty()) {
    SceneObject* o = s.stack.back();
    s.stack.pop_back();
    s.order.push_back(o);
    const auto& kids = o->transform()->children();
    // Pushed last to first because the stack reverses them: children A, B go on as B, A and come
    // off as A, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (!activeOnly || (*it)->gameObject()->activeSelf()) s.stack.push_back((*it)->gameObject());
  }
}

HierarchyWalk::~HierarchyWalk() { --g_depth; }

}  // namespace Engine::detail
