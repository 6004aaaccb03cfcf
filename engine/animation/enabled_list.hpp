#pragma once
// The enabled components of one kind, in the order they were enabled, for a
// pass that visits each once per frame. A component that leaves during a pass
// is blanked and swept afterwards, so the pass never skips or repeats one;
// components that join during a pass wait for the next one.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/component.hpp"
#include "engine/log.hpp"

namespace Engine {

template <typename T>
class EnabledList {
 public:
  void Add(T* component) { items_.push_back(component); }
  void Remove(T* component) {
    for (T*& c : items_)
      if (c == component) {
        c = nullptr;
        blanks_ = true;
      }
    Sweep();
  }
  // `fn` on every live member, inside the exception containment.
  template <typename F>
  void ForEach(F&& fn) {
    ++depth_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count && i < items_.size(); ++i) {
      T* c = items_[i];
      if (!c || !c->isActiveAndEnabled()) continue;
      try {
        fn(*c);
      } catch (...) {
        Debug::LogCurrentException(c);
      }
    }
    --depth_;
    Sweep();
  }
  void Clear() {
    items_.clear();
    blanks_ = false;
    depth_ = 0;
  }

 private:
  void Sweep() {
    if (!blanks_ || depth_ > 0) return;
    std::erase(items_, nullptr);
    blanks_ = false;
  }
  std::vector<T*> items_;
  bool blanks_ = false;
  int depth_ = 0;
};

}  // namespace Engine
