/*
 * Registers the reference-kind enumeration and the member types for camera, canvas and transform
 * references, and holds the throw that ComponentReference<T>::Reference() ends in.
 */
#include "binding/ui/component_reference.hpp"

#include <string>

#include "binding/models/register_member_types.hpp"
#include "engine/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace Tarnwick::MVVM::Runtime {

// Content names the kind by these strings, so a changed spelling would no longer match authored
// references.
ENGINE_REGISTER_ENUM(RefrenceType, "Tarnwick.MVVM.Runtime.RefrenceType", kLibrary, {"DirectReference", 0},
                     {"LinkReference", 1}, {"MVVMPropertyReference", 2}, {"MVVMComponentReference", 3})

namespace detail {
// Reached when the stored kind matches none of the four enumerators, such as 7 cast to
// RefrenceType.
void ThrowReferenceTypeOutOfRange(std::int32_t value) {
  throw Engine::ArgumentOutOfRangeError("Specified argument was out of the range of valid values. (Parameter '" +
                                        std::string("_refrenceType") + "') Actual value was " +
                                        std::to_string(value) + ".");
}
}  // namespace detail

namespace {
// Members holding the component types that component references read, so
// that models can author them ("Tarnwick.MVVM.Runtime.DataModelProperty`1[[Engine.Camera]]").
[[maybe_unused]] const bool componentMembers = [] {
  RegisterMemberTypes<Engine::Ref<Engine::Camera>>();
  RegisterMemberTypes<Engine::Ref<Engine::UI::Canvas>>();
  RegisterMemberTypes<Engine::Ref<Engine::Transform>>();
  return true;
}();
}  // namespace

}  // namespace Tarnwick::MVVM::Runtime
