/*
 * Registers the smoothing fields by name with the engine's type system, so settings embedded in a
 * component can be authored.
 */
#include "binding/ui/lerp_settings.hpp"

#include "binding/models/member_value_traits.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(LerpSettings, "Tarnwick.MVVM.Runtime.LerpSettings", kLibrary,
                .Field("smoothTime", &LerpSettings::smoothTime)
                .Field("smoothEase", &LerpSettings::smoothEase)
                .Field("ignoreTimescale", &LerpSettings::ignoreTimescale))

}  // namespace Tarnwick::MVVM::Runtime
