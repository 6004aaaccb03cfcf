#pragma once
// Seedable random numbers with the engine's range rules. One shared generator
// (Engine::Random::Shared) serves game code; tests and headless runs seed it.

#include <cstdint>
#include <random>

#include "engine/math_types.hpp"

namespace Engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // A float in [min, max]; the order of the bounds does not matter.
  float Range(float min, float max);
  // An int in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // A float in [0, 1].
  float Value();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();
  Vector2 InsideUnitCircle();

  // The generator game code draws from. Reset to the default seed between tests.
  static Random& Shared();

 private:
  std::mt19937_64 engine_;
};

}  // namespace Engine
