#pragma once
// The engine that runs a pushed tween.

#include <string>

#include "engine/type_info.hpp"

namespace Tarnwick::Tweening::Runtime {

enum class UpdateType { Update = 0, FixedUpdate = 1, LateUpdate = 2, Segmented = 3 };
ENGINE_ENUM_TYPE(UpdateType)

// "Update", "FixedUpdate", "LateUpdate", "Segmented"; the number for other values.
std::string ToString(UpdateType type);

}  // namespace Tarnwick::Tweening::Runtime
