#pragma once
// The framework raises the engine's error kinds.
#include "engine/errors.hpp"

namespace Tarnwick::Core::Runtime {
using Engine::ArgumentError;
using Engine::ArgumentNullError;
using Engine::ArgumentOutOfRangeError;
using Engine::InvalidCastError;
using Engine::InvalidOperationError;
using Engine::KeyNotFoundError;
using Engine::NotSupportedError;
using Engine::NullReferenceError;
using Engine::OverflowError;
}  // namespace Tarnwick::Core::Runtime
