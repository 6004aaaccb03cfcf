#pragma once

namespace Engine {

// Asks for an object's first cache lines ahead of its use. A walk over
// records that each live in an allocation of their own asks for the later
// ones while it works on this one, so the misses overlap.
inline void Prefetch(const void* object) {
  if (!object) return;
  const char* p = static_cast<const char*>(object);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
}

}  // namespace Engine
