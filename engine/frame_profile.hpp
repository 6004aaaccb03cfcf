#pragma once
// An opt-in split of frame time, for benchmarks: the time spent inside
// Bullet's step, and the time spent in the callbacks of components the engine
// and the platform do not define (game and framework code, with the engine calls they make).
// Off by default; while off, a callback pays one test of a flag.

#include <chrono>
#include <cstdint>

namespace Engine {

class Component;

namespace Profiling {

struct Split {
  std::int64_t bulletNs = 0;  // btDiscreteDynamicsWorld::stepSimulation
  std::int64_t scriptNs = 0;  // outermost callbacks of components outside the engine
};

namespace detail {
extern bool g_enabled;
extern int g_scriptDepth;
extern Split g_totals;
bool IsScript(const Component* c);
inline std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace detail

// Switching on or off clears the totals.
void SetEnabled(bool enabled);
inline bool Enabled() { return detail::g_enabled; }
inline const Split& Totals() { return detail::g_totals; }

// Times one callback of c when it is the outermost script callback running.
class ScriptScope {
 public:
  explicit ScriptScope(const Component* c) {
    if (!detail::g_enabled || !detail::IsScript(c)) return;
    active_ = true;
    if (detail::g_scriptDepth++ == 0) start_ = detail::Now();
  }
  ~ScriptScope() {
    if (active_ && --detail::g_scriptDepth == 0) detail::g_totals.scriptNs += detail::Now() - start_;
  }
  ScriptScope(const ScriptScope&) = delete;
  ScriptScope& operator=(const ScriptScope&) = delete;

 private:
  bool active_ = false;
  std::int64_t start_ = 0;
};

// Times Bullet's step.
class BulletScope {
 public:
  BulletScope() {
    if (detail::g_enabled) start_ = detail::Now();
  }
  ~BulletScope() {
    if (start_ != 0) detail::g_totals.bulletNs += detail::Now() - start_;
  }
  BulletScope(const BulletScope&) = delete;
  BulletScope& operator=(const BulletScope&) = delete;

 private:
  std::int64_t start_ = 0;
};

}  // namespace Profiling
}  // namespace Engine
