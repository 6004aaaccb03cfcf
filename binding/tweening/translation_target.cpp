/*
 * Registers the names and numbers of three enums, which must stay equal to the values the enums
 * declare; Axis uses 1, 2 and 4 so that flags combine, X with Z as 5.
 */
#include "binding/tweening/translation_target.hpp"

#include "engine/type_builder.hpp"

namespace Engine {
ENGINE_REGISTER_ENUM(Transform::Space, "Engine.Space", "Engine", {"World", 0}, {"Self", 1})
}  // namespace Engine

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(TranslationTarget, "Tarnwick.Tweening.Runtime.TranslationTarget", "Tarnwick.Tweening.Runtime",
                     {"Transform", 0}, {"Rigidbody", 1})
ENGINE_REGISTER_ENUM(Axis, "Tarnwick.Tweening.Runtime.Axis", "Tarnwick.Tweening.Runtime", {"None", 0}, {"X", 1},
                     {"Y", 2}, {"Z", 4})

}  // namespace Tarnwick::Tweening::Runtime
