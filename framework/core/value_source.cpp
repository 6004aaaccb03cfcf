#include "framework/core/value_source.hpp"

#include "engine/component.hpp"

namespace Tarnwick::SceneManagement::Runtime {

// The kinds content authors, registered before content loads.
[[maybe_unused]] static const bool registered = [] {
  ConstantValueSource<std::string>::StaticType();
  ConstantValueSource<std::int32_t>::StaticType();
  ConstantValueSource<Engine::Ref<Engine::Component>>::StaticType();
  return true;
}();

}  // namespace Tarnwick::SceneManagement::Runtime
