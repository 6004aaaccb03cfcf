#pragma once
// Draws a rope through line renderers: a plain line and, by skin, a second
// one turned 90 degrees about the first's up axis, so the rope reads from
// any side. Follows the rope's skin and length.

#include <vector>

#include "engine/rendering/line_renderer.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Ropes {

class RopeLineRenderer final : public Engine::Component {
  ENGINE_OBJECT(RopeLineRenderer, Engine::Component)
 public:
  RopeLineRenderer() = default;

  // Authored.
  Engine::Ref<Rope> _rope;
  Engine::Ref<Engine::LineRenderer> _renderer;
  Engine::Ref<Engine::LineRenderer> _crossSectionedRenderer;

  std::span<const Engine::Vector3> Positions() const { return positions_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSkinChanged(Rope& rope);
  void OnLengthChanged(Rope& rope);
  void UpdateSkin();
  void UpdatePositionCount();

  std::vector<Engine::Vector3> positions_;
  bool subscribed_ = false;
};

}  // namespace Game::Scripts::Runtime::Ropes
