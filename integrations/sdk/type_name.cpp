/*
 * Cuts a demangled C++ name down to its last part in one scan that counts angle brackets, so
 * "A::B<C::D>" gives "B<C::D>" and a name without "::" comes back whole.
 */
#include "integrations/sdk/type_name.hpp"

#include "engine/type_info.hpp"

namespace VelmoraSDK::Module::Core {

std::string TypeName(const std::type_info& type) {
  const std::string full = Engine::DemangledName(type);
  // The last "::" outside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace VelmoraSDK::Module::Core
