#pragma once
// The objects of a hierarchy in pre-order (a parent before its children,
// children in order), gathered into storage reused between walks: a steady
// SetActive, Destroy or re-parenting allocates nothing. A walk started from
// inside another (a callback of the first activating other objects) takes
// storage of its own; walks end in the reverse order they began, which the
// scoped object guarantees. Main thread only.

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

class SceneObject;

namespace detail {

class HierarchyWalk {
 public:
  // Every object under root, root first.
  explicit HierarchyWalk(SceneObject* root) : HierarchyWalk(root, false) {}
  // Descends only into children that are active themselves (root always).
  static HierarchyWalk ActiveChildren(SceneObject* root) { return HierarchyWalk(root, true); }

  HierarchyWalk(const HierarchyWalk&) = delete;
  HierarchyWalk& operator=(const HierarchyWalk&) = delete;
  ~HierarchyWalk();

  std::span<SceneObject* const> objects() const { return *order_; }
  auto begin() const { return order_->begin(); }
  auto end() const { return order_->end(); }

 private:
  HierarchyWalk(SceneObject* root, bool activeOnly);
  std::vector<SceneObject*>* order_;
};

}  // namespace detail
}  // namespace Engine
