#pragma once
// The renderer of a mesh. The headless player keeps no mesh.

#include "engine/rendering/renderer.hpp"

namespace Engine {

class MeshRenderer final : public Renderer {
  ENGINE_OBJECT(MeshRenderer, Renderer)
 public:
  MeshRenderer() = default;
};

}  // namespace Engine
