/*
 * Lays cut-end meshes on a saw for the ropes tied to it. RegisterRope picks a prefab for the rope,
 * switches the anchor's own model off or on to match, and instantiates the prefab under the saw;
 * UnregisterRope destroys what was placed. The two share _placed, which keeps one entry per rope,
 * so a rope registered more than once gathers its meshes in a single entry. Entries hold handles,
 * so a rope or mesh that is already gone is skipped.
 */
#include "gameplay/props/saw.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/rope_skin.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(Saw, "Game.Scripts.Runtime.Props.Saw", "Game.Scripts.Runtime",
                .Field("_rotationRopeMesh", &Saw::_rotationRopeMesh)
                .Field("_rotationalGumModelsParent", &Saw::_rotationalGumModelsParent)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

const Engine::Prefab* Saw::TemplateFor(const Ropes::Rope& rope) const {
  // An overriding skin's mesh is returned as it is, even when null, with no fallback to the saw's
  // own prefab. RegisterRope then places nothing and keeps the anchor's model shown.
  const Ropes::RopeSkin* skin = rope.CurrentSkin();
  if (skin && skin->OverrideSawStaticMesh()) return skin->SawStaticMesh();
  return _rotationRopeMesh.Get();
}

Engine::Transform* Saw::MeshesParent() {
  Engine::Transform* parent = _rotationalGumModelsParent.Get();
  return parent ? parent : transform();
}

Saw::Placed* Saw::Find(const Ropes::Rope& rope) {
  for (Placed& placed : _placed) {
    if (placed.rope.Get() == &rope) return &placed;
  }
  return nullptr;
}

void Saw::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint& point,
                       bool) {
  const Engine::Prefab* meshTemplate = TemplateFor(rope);
  if (Ropes::AnchorPoint* anchor = point.ConnectedAnchor.Get()) {
    if (Engine::SceneObject* model = anchor->DisplayModel()) model->SetActive(meshTemplate == nullptr);
  }
  if (!meshTemplate) return;

  Engine::Transform* parent = MeshesParent();
  Engine::SceneObject* made = Engine::Instantiate(meshTemplate, parent);
  auto* mesh = made->GetComponent<Ropes::StaticRopeMesh>();
  if (!mesh) {
    Engine::Destroy(made);
    Engine::Debug::LogError("The saw's rope mesh " + meshTemplate->name() + " has no StaticRopeMesh at its root.",
                            this);
    return;
  }
  mesh->ApplySkin(rope);
  Engine::Vector3 local = made->transform()->localPosition();
  // Only x follows the tie point; y and z stay as instantiated. Under an unrotated, unscaled
  // parent at world x 2, a tie point at world x 5 gives local x 3.
  local.x = parent->InverseTransformPoint(point.OriginalPoint.WorldPoint()).x;
  made->transform()->SetLocalPosition(local);

  // Ropes gone from the world leave nothing to clean up later.
  std::erase_if(_placed, [](const Placed& placed) { return !placed.rope; });
  // Look up only after the erase above: erasing shifts the vector's elements, so a pointer taken
  // earlier could refer to the wrong entry or past the end.
  Placed* placed = Find(rope);
  if (!placed) placed = &_placed.emplace_back(Placed{Engine::Ref<Ropes::Rope>(&rope), {}});
  placed->meshes.emplace_back(mesh);
}

void Saw::UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) {
  auto it = std::find_if(_placed.begin(), _placed.end(), [&](const Placed& p) { return p.rope.Get() == &rope; });
  if (it == _placed.end()) return;
  // The meshes are moved out and the entry erased before anything is destroyed, so _placed never
  // lists a mesh on its way out. A repeated call for the same rope finds no entry and returns.
  const std::vector<Engine::Ref<Ropes::StaticRopeMesh>> meshes = std::move(it->meshes);
  _placed.erase(it);
  for (const auto& ref : meshes) {
    if (Ropes::StaticRopeMesh* mesh = ref.Get()) Engine::Destroy(mesh->gameObject());
  }
}

std::vector<Ropes::StaticRopeMesh*> Saw::MeshesOf(const Ropes::Rope& rope) const {
  std::vector<Ropes::StaticRopeMesh*> live;
  for (const Placed& placed : _placed) {
    if (placed.rope.Get() != &rope) continue;
    for (const auto& ref : placed.meshes) {
      if (Ropes::StaticRopeMesh* mesh = ref.Get()) live.push_back(mesh);
    }
  }
  return live;
}

}  // namespace Game::Scripts::Runtime::Props
