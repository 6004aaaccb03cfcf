/*
 * Registers the single-tween and sequence assets under their full type names and ties each field's
 * string name to its member, the sequence's mode coming before its list of tweens.
 */
#include "binding/tweening/tween_object.hpp"

#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(TweenObject, "Tarnwick.Tweening.Runtime.TweenObject", "Tarnwick.Tweening.Runtime",
                .Field("_inlineTween", &TweenObject::_inlineTween))
ENGINE_REGISTER(TweenSequenceObject, "Tarnwick.Tweening.Runtime.TweenSequenceObject", "Tarnwick.Tweening.Runtime",
                .Field("_sequenceMode", &TweenSequenceObject::_sequenceMode)
                    .Field("_inlineTweens", &TweenSequenceObject::_inlineTweens))

}  // namespace Tarnwick::Tweening::Runtime
