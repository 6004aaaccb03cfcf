/*
 * Registers the mesh renderer type under its engine name, without fields.
 */
#include "engine/rendering/mesh_renderer.hpp"

namespace Engine {
ENGINE_REGISTER(MeshRenderer, "Engine.MeshRenderer", "Engine")
}
