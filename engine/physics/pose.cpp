// World poses composed from transforms, and the hash that tells a moved chain.
#include "engine/physics/physics_scene.hpp"

#include <vector>

#include "engine/hash.hpp"

namespace Engine::detail {

namespace {

// Poses composed in the open scope, by transform; a new scope only bumps the
// stamp, so opening one costs nothing and a steady pass allocates nothing.
class PoseMemo {
 public:
  bool active() const { return depth_ > 0; }
  void Open() {
    if (depth_++ > 0) return;
    if (++stamp_ == 0) {
      for (Entry& e : table_) e.stamp = 0;
      stamp_ = 1;
    }
    used_ = 0;
  }
  void Close() { --depth_; }

  const Pose* Find(const Transform* t) const {
    if (table_.empty()) return nullptr;
    for (std::size_t i = Slot(t);; i = (i + 1) & (table_.size() - 1)) {
      const Entry& e = table_[i];
      if (e.stamp != stamp_) return nullptr;
      if (e.t == t) return &e.pose;
    }
  }
  void Add(const Transform* t, const Pose& pose) {
    if (2 * (used_ + 1) > table_.size()) Grow();
    std::size_t i = Slot(t);
    while (table_[i].stamp == stamp_) i = (i + 1) & (table_.size() - 1);
    table_[i] = {t, stamp_, pose};
    ++used_;
  }

 private:
  struct Entry {
    const Transform* t = nullptr;
    std::uint32_t stamp = 0;
    Pose pose;
  };
  std::size_t Slot(const Transform* t) const {
    return static_cast<std::size_t>(HashMix64(reinterpret_cast<std::uintptr_t>(t))) & (table_.size() - 1);
  }
  void Grow() {
    std::vector<Entry> old;
    old.swap(table_);
    table_.assign(old.empty() ? 256 : old.size() * 2, Entry{});
    used_ = 0;
    for (const Entry& e : old)
      if (e.stamp == stamp_) Add(e.t, e.pose);
  }

  std::vector<Entry> table_;
  std::size_t used_ = 0;
  std::uint32_t stamp_ = 0;
  int depth_ = 0;
};

PoseMemo g_memo;

Pose Compose(const Transform* t) {
  const Pose local{t->localPosition(), t->localRotation(), t->localScale()};
  const Transform* parent = t->parent();
  if (!parent) return local;
  const Pose p = WorldPose(parent);
  return {p.Apply(local.p), glm::normalize(p.q * local.q), p.s * local.s};
}

}  // namespace

void OpenPoseScope() { g_memo.Open(); }
void ClosePoseScope() { g_memo.Close(); }

Pose WorldPose(const Transform* t) {
  if (!t) return {};
  if (!g_memo.active()) return Compose(t);
  if (const Pose* known = g_memo.Find(t)) return *known;
  const Pose pose = Compose(t);
  g_memo.Add(t, pose);
  return pose;
}

std::uint64_t ChainHash(const Transform* from, const Transform* stop) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const Transform* t = from; t && t != stop; t = t->parent())
    h = HashMix64(h ^ reinterpret_cast<std::uintptr_t>(t)) + t->version();
  return HashMix64(h);
}

}  // namespace Engine::detail
