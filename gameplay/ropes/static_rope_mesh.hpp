#pragma once
// A small mesh left where a rope touches an object (placed by
// FeedbackUtility::TrySpawn), drawn with the rope skin's static-mesh material.

#include "engine/rendering/renderer.hpp"

namespace Game::Scripts::Runtime::Ropes {

class Rope;
class RopeSkin;

class StaticRopeMesh final : public Engine::Component {
  ENGINE_OBJECT(StaticRopeMesh, Engine::Component)
 public:
  StaticRopeMesh() = default;

  // Authored: the renderer among its children (found there when left empty).
  Engine::Ref<Engine::Renderer> _renderer;

  // With the rope's current skin; nothing without one.
  void ApplySkin(const Rope& rope);
  void ApplySkin(const RopeSkin& skin);
};

}  // namespace Game::Scripts::Runtime::Ropes
