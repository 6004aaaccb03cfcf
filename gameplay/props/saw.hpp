#pragma once
// A saw: where a rope end is tied to it, a cut rope end is laid along its
// blade instead of the usual anchor model.

#include <vector>

#include "engine/component.hpp"
#include "engine/content.hpp"
#include "gameplay/ropes/connection_point.hpp"
#include "gameplay/ropes/rope_agent.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Props {

class Saw final : public Engine::Component, public Ropes::IRopeAgent {
  ENGINE_OBJECT(Saw, Engine::Component)
 public:
  Saw() = default;

  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 1.f); }
  void RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection, const Ropes::ConnectedPoint& point,
                    bool isNewConnection) override;
  void UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair& connection,
                      const Ropes::ConnectedPoint& point) override;

  // The cut ends placed for a rope (live ones only).
  std::vector<Ropes::StaticRopeMesh*> MeshesOf(const Ropes::Rope& rope) const;

  // Authored, in this order.
  Engine::Ref<Engine::Prefab> _rotationRopeMesh;  // root carries a StaticRopeMesh
  Engine::Ref<Engine::Transform> _rotationalGumModelsParent;

 private:
  struct Placed {
    Engine::Ref<Ropes::Rope> rope;
    std::vector<Engine::Ref<Ropes::StaticRopeMesh>> meshes;
  };
  std::vector<Placed> _placed;

  // The template for this rope: its skin's saw mesh when the skin overrides it.
  const Engine::Prefab* TemplateFor(const Ropes::Rope& rope) const;
  // Cut ends go under the authored parent, else under the saw itself.
  Engine::Transform* MeshesParent();
  Placed* Find(const Ropes::Rope& rope);
};

}  // namespace Game::Scripts::Runtime::Props
