#pragma once
// Held by a component that reads physics rigs' bounds between fixed steps (the
// sections manager's enemies' box, a health bar, hit effects over the rig). A
// physics rig works its bounds out every fixed step only while one is held:
// the rigs' colliders are many, and without a reader their boxes go unused.

#include <cstdint>

namespace Game::Scripts::Runtime::Characters {

class RigBoundsReader {
 public:
  RigBoundsReader();
  ~RigBoundsReader();
  RigBoundsReader(const RigBoundsReader&);
  RigBoundsReader& operator=(const RigBoundsReader&) { return *this; }

  // Whether any reader is alive.
  static bool Any();

 private:
  std::uint64_t epoch_;  // a static reset forgets the readers before it
};

}  // namespace Game::Scripts::Runtime::Characters
