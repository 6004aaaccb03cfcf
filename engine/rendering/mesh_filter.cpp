/*
 * Gives a mesh filter a private copy of its shared mesh on demand, then points both refs at that
 * copy.
 */
#include "engine/rendering/mesh_filter.hpp"

namespace Engine {

ENGINE_REGISTER(MeshFilter, "Engine.MeshFilter", "Engine", .Field("sharedMesh", &MeshFilter::sharedMesh))

Mesh* MeshFilter::mesh() {
  Mesh* shared = sharedMesh.Get();
  // Once both refs name the copy, later calls stop here.
  if (!shared || shared == ownCopy_.Get()) return shared;
  Mesh* copy = Asset::CreateInstance<Mesh>();
  copy->SetName(shared->name() + " (Instance)");
  copy->SetVertices(shared->vertices());
  copy->SetSubMeshCount(shared->subMeshCount());
  for (int i = 0; i < shared->subMeshCount(); ++i) copy->SetTriangles(shared->GetTriangles(i), i);
  sharedMesh = copy;
  ownCopy_ = copy;
  return copy;
}

}  // namespace Engine
