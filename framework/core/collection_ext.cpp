/*
 * Holds the shared generator; the static reset assigns into it, so references stay valid.
 */
#include "framework/core/collection_ext.hpp"

#include "engine/player.hpp"

namespace Tarnwick::Core::Runtime {

SystemRandom& CollectionExt::random() {
  static SystemRandom shared;
  return shared;
}

ENGINE_STATIC_RESET([] { CollectionExt::random() = SystemRandom(); })

}  // namespace Tarnwick::Core::Runtime
