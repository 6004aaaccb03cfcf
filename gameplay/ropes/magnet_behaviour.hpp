#pragma once
// A rope custom behaviour: plays a flip-book of textures on the rope's line
// renderer and makes particle effects emit from the rope's mesh.

#include <string>
#include <vector>

#include "engine/particles/particle_system.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/texture.hpp"
#include "gameplay/ropes/rope_custom_behaviour.hpp"

namespace Game::Scripts::Runtime::Ropes {

class MagnetBehaviour final : public RopeCustomBehaviour {
  ENGINE_OBJECT(MagnetBehaviour, RopeCustomBehaviour)
 public:
  MagnetBehaviour() = default;
  using RopeCustomBehaviour::Init;

  // Authored.
  std::vector<Engine::Ref<Engine::ParticleSystem>> _shapeTargets;
  std::vector<Engine::Ref<Engine::Texture>> _animation;
  float _frameDuration = 0.02f;  // seconds
  std::string _texName;          // the line material's texture property

  int FrameIndex() const { return frameIndex_; }
  Engine::LineRenderer* LineRenderer() const { return lineRenderer_.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void Init() override;

 private:
  void ShowFrame();
  // Plays only with textures and a line renderer.
  bool CanPlay() const;
  // Takes the line's property block and shows the frame, once the line has a material.
  bool Prime();

  Engine::Ref<Engine::LineRenderer> lineRenderer_;
  int frameIndex_ = 0;
  Engine::MaterialPropertyBlock block_;
  int propertyId_ = 0;
  float sinceLastFrame_ = 0.f;
  bool primed_ = false;
};

}  // namespace Game::Scripts::Runtime::Ropes
