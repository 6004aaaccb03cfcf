#pragma once
// The mesh a mesh renderer draws. `mesh()` gives the filter its own copy of
// the shared mesh on first use, as renderers do with materials.

#include "engine/component.hpp"
#include "engine/physics/mesh.hpp"

namespace Engine {

class MeshFilter final : public Component {
  ENGINE_OBJECT(MeshFilter, Component)
 public:
  MeshFilter() = default;

  Ref<Mesh> sharedMesh;

  // The filter's own copy (made once; none without a shared mesh).
  Mesh* mesh();

 private:
  Ref<Mesh> ownCopy_;
};

}  // namespace Engine
