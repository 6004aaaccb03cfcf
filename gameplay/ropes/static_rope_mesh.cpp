/*
 * Gives the mesh's renderer the skin's static-mesh material, reaching the skin through the rope
 * when called with one.
 */
#include "gameplay/ropes/static_rope_mesh.hpp"

#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(StaticRopeMesh, "Game.Scripts.Runtime.Ropes.StaticRopeMesh", "Game.Scripts.Runtime",
                .Field("_renderer", &StaticRopeMesh::_renderer))

void StaticRopeMesh::ApplySkin(const Rope& rope) {
  if (const RopeSkin* skin = rope.CurrentSkin()) ApplySkin(*skin);
}

void StaticRopeMesh::ApplySkin(const RopeSkin& skin) {
  // The renderer found is stored, so later calls skip the search; after a miss the next call
  // searches again.
  if (!_renderer) _renderer = GetComponentInChildren<Engine::Renderer>(true);
  if (Engine::Renderer* renderer = _renderer.Get()) renderer->SetSharedMaterial(skin.StaticMeshesMaterial());
}

}  // namespace Game::Scripts::Runtime::Ropes
