#pragma once
// The chests room's 3D chests: nine animated models in a scene of their own,
// filmed by a render camera into a texture that the room's user interface
// shows behind its cells. Every frame each model is placed and scaled to sit
// behind its cell.

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/rendering/light.hpp"
#include "engine/rendering/render_texture.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime::Chests {

class ChestsController;

class WorldChest final : public Engine::Component {
  ENGINE_OBJECT(WorldChest, Engine::Component)
 public:
  WorldChest() = default;

  void Awake() override;
  void Hide();
  void Appear();
  void Open();
  void UpdateScalable(const Engine::Vector3& size);

  // Authored.
  Engine::Ref<Engine::Transform> _scalable;
  Engine::Ref<Engine::Animator> _animator;
  std::string _visibleBool = "Visible";
  std::string _appearTrigger = "Appear";
  std::string _openTrigger = "Open";

 private:
  int visibleId_ = 0;
  int appearId_ = 0;
  int openId_ = 0;
};

class WorldChestsController final : public Engine::Component {
  ENGINE_OBJECT(WorldChestsController, Engine::Component)
 public:
  static constexpr int kChestsCount = 9;

  WorldChestsController() = default;

  // The one live controller; none once it is destroyed.
  static WorldChestsController* Instance();

  Engine::RenderTexture* RenderTex() const { return renderTex_.Get(); }
  void SetRenderTex(Engine::RenderTexture* texture);
  // Raised with this controller and the new texture (none when released).
  Engine::Event<WorldChestsController*, Engine::RenderTexture*> RenderTextureChanged;

  const std::vector<Engine::Ref<WorldChest>>& Models() const { return chests_; }
  ChestsController* LinkedUI() const;

  // Throws while another linked user interface lives.
  void LinkWithUI(ChestsController* ui);
  void ShowChests();
  void ResetChests();
  void UpdateRenderTexture(int width, int height);
  void DisposeRenderTexture();
  bool Appearing() const;

  // Throws when another controller lives or the models are not nine.
  void Awake() override;
  void Update() override;
  void OnDisable() override { DisposeRenderTexture(); }
  void OnDestroy() override { DisposeRenderTexture(); }

  // Authored.
  Engine::Ref<Engine::Transform> _chestsParent;
  Engine::Ref<Engine::Camera> _chestsRenderCamera;
  float _renderDistanceMultiplier = 1.f;
  float _chestsAppearDelay = 0.2f;
  Engine::Ref<Engine::Light> _light;
  float _chestsScaleSynkMultiply = 10.f;
  Engine::GraphicsFormat _colorFormat = Engine::GraphicsFormat::R8G8B8A8_UNorm;
  Engine::GraphicsFormat _stencilBufferFormat = Engine::GraphicsFormat::D24_UNorm_S8_UInt;
  float _referenceSize = 700.f;
  bool _updateCameraSize = true;

 private:
  Engine::Routine AppearOneByOne();
  void SetSceneActive(bool active);
  void PlaceModels(ChestsController& ui);

  std::vector<Engine::Ref<WorldChest>> chests_;
  Engine::Ref<Engine::RenderTexture> renderTex_;
  Engine::Ref<ChestsController> ui_;
  Engine::RoutineHandle appear_;
};

}  // namespace Game::Scripts::Runtime::Chests
