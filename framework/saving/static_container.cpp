#include "framework/saving/static_container.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(StaticContainer, "Tarnwick.Saving.Runtime.StaticContainer", "Tarnwick.Saving.Runtime")

}  // namespace Tarnwick::Saving::Runtime
