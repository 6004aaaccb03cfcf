/*
 * Maps one draw from the caller's generator to a float or a bool, advancing that generator.
 */
#include "framework/core/random_ext.hpp"

namespace Tarnwick::Core::Runtime {

float RandomExt::NextFloat(SystemRandom& random, float min, float max) {
  const double low = min;
  // Subtracting in double keeps max - min finite even for the widest float bounds.
  return static_cast<float>(low + random.NextDouble() * (static_cast<double>(max) - low));
}

bool RandomExt::NextBool(SystemRandom& random) { return random.Next() > 0x3FFFFFFF; }

}  // namespace Tarnwick::Core::Runtime
