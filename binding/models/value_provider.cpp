/*
 * Registers the provider modes under the names content uses, and defines the throwing helpers that
 * the ValueProvider template calls from its header.
 */
#include "binding/models/value_provider.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER_ENUM(ValueProviderMode, "Tarnwick.MVVM.Runtime.ValueProviderMode", kLibrary, {"Property", 0},
                     {"Value", 1})

namespace detail {
// Carries no message.
void ThrowNotSupported() { throw Engine::NotSupportedError(""); }
void ThrowNullReference() { throw Engine::NullReferenceError(kNullReferenceMessage); }
}  // namespace detail

}  // namespace Tarnwick::MVVM::Runtime
