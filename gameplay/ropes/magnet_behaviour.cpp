/*
 * Steps through a list of textures on the rope's line renderer by writing each one into the
 * property block of material slot 0. Init finds the line and points the particle systems at the
 * rope's mesh renderer. Prime has to succeed once before Update advances frames, because it fills
 * the block that ShowFrame changes and writes back.
 */
#include "gameplay/ropes/magnet_behaviour.hpp"

#include "engine/log.hpp"
#include "engine/rendering/shader.hpp"
#include "engine/time.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(MagnetBehaviour, "Game.Scripts.Runtime.Ropes.MagnetBehaviour", "Game.Scripts.Runtime",
                .Field("_shapeTargets", &MagnetBehaviour::_shapeTargets)
                .Field("_animation", &MagnetBehaviour::_animation)
                .Field("_frameDuration", &MagnetBehaviour::_frameDuration)
                .Field("_texName", &MagnetBehaviour::_texName))

void MagnetBehaviour::Awake() { propertyId_ = Engine::Shader::PropertyToID(_texName); }

bool MagnetBehaviour::CanPlay() const { return lineRenderer_ && !_animation.empty(); }

bool MagnetBehaviour::Prime() {
  if (primed_) return true;
  Engine::LineRenderer* line = lineRenderer_.Get();
  // The line's material comes with the rope's skin, which may be set after
  // this behaviour starts: the first frame waits for it.
  if (!line || line->sharedMaterials().empty()) return false;
  // Starts from the block already on the line, so values set there by others stay when ShowFrame
  // writes it back.
  line->GetPropertyBlock(block_, 0);
  primed_ = true;
  ShowFrame();
  return true;
}

void MagnetBehaviour::Init() {
  Ropes::Rope* rope = Rope();
  if (!rope) return;
  propertyId_ = Engine::Shader::PropertyToID(_texName);
  lineRenderer_ = rope->GetComponentInChildren<Engine::LineRenderer>(true);
  for (const auto& target : _shapeTargets)
    if (Engine::ParticleSystem* particles = target.Get()) particles->shapeMeshRenderer = rope->Renderer();
  if (!CanPlay()) {
    // Without frames or a line to show them on there is nothing to play.
    Engine::Debug::LogWarning("The magnet rope needs at least one texture and a line renderer.", this);
    return;
  }
  Prime();
}

void MagnetBehaviour::Update() {
  if (!CanPlay()) return;
  if (!primed_) {
    Prime();
    return;
  }
  sinceLastFrame_ += Engine::Time::deltaTime();
  if (sinceLastFrame_ < _frameDuration) return;
  // The remainder is dropped, so one update moves at most one frame: at 0.02 s per frame and 0.016
  // s updates, a texture stays for two updates.
  sinceLastFrame_ = 0.f;
  ++frameIndex_;
  ShowFrame();
}

void MagnetBehaviour::ShowFrame() {
  const int count = static_cast<int>(_animation.size());
  // Wraps both ways: with 3 textures, 3 becomes 0 and -1 becomes 2. CanPlay has ruled out a count
  // of zero.
  frameIndex_ = ((frameIndex_ % count) + count) % count;
  block_.SetTexture(propertyId_, _animation[frameIndex_].Get());
  lineRenderer_->SetPropertyBlock(block_, 0);
}

void MagnetBehaviour::OnDestroy() {
  Engine::LineRenderer* line = lineRenderer_.Get();
  if (!line || !primed_) return;
  block_.Clear();
  line->SetPropertyBlock(block_, 0);
}

}  // namespace Game::Scripts::Runtime::Ropes
