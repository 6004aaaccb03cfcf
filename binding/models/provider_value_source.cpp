#include "binding/models/provider_value_source.hpp"

#include "engine/component.hpp"

namespace Tarnwick::MVVM::Runtime {

// The kinds of values the framework keeps in sources.
[[maybe_unused]] static const bool providerSourcesRegistered = [] {
  ProviderValueSource<std::string>::StaticType();
  ProviderValueSource<std::int32_t>::StaticType();
  ProviderValueSource<Engine::Ref<Engine::Component>>::StaticType();
  return true;
}();

}  // namespace Tarnwick::MVVM::Runtime
