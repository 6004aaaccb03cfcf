/*
 * Keeps the generator in a function-local static; a static reset assigns over it, so references
 * already handed out stay valid.
 */
#include "meta/common/random_extensions.hpp"

#include "engine/player.hpp"

namespace Game::Scripts::Runtime {

Tarnwick::Core::Runtime::SystemRandom& RandomExtensions::Random() {
  static Tarnwick::Core::Runtime::SystemRandom random;
  return random;
}

ENGINE_STATIC_RESET([] { RandomExtensions::Random() = Tarnwick::Core::Runtime::SystemRandom(); })

}  // namespace Game::Scripts::Runtime
