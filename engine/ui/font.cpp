/*
 * Registers Font as Engine.Font, with no fields of its own.
 */
#include "engine/ui/font.hpp"

namespace Engine::UI {

ENGINE_REGISTER(Font, "Engine.Font", "Engine")

}  // namespace Engine::UI
