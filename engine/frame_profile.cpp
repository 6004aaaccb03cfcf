#include "engine/frame_profile.hpp"

#include <string_view>

#include "engine/component.hpp"
#include "engine/type_info.hpp"

namespace Engine::Profiling {

namespace detail {
bool g_enabled = false;
int g_scriptDepth = 0;
Split g_totals;

bool IsScript(const Component* c) {
  // The engine and the platform stand-ins register their types under the
  // "Engine…" and "Platform…" libraries.
  const std::string_view library = c->GetType().library;
  return !library.starts_with("Engine") && !library.starts_with("Platform");
}
}  // namespace detail

void SetEnabled(bool enabled) {
  detail::g_enabled = enabled;
  detail::g_scriptDepth = 0;
  detail::g_totals = Split{};
}

}  // namespace Engine::Profiling
