/*
 * Builds the registry record of the module interface on the first request, and makes that request
 * during static initialisation so that no caller has to.
 */
#include "binding/tweening/tween_module.hpp"

#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

const Engine::TypeInfo& ITweenModuleType() {
  static const Engine::TypeInfo& info =
      Engine::TypeBuilder<ITweenModule>("Tarnwick.Tweening.Runtime.ITweenModule", "Tarnwick.Tweening.Runtime").Build();
  return info;
}

namespace {
[[maybe_unused]] const bool registered = (ITweenModuleType(), true);
}  // namespace

}  // namespace Tarnwick::Tweening::Runtime
