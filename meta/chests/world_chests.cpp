/*
 * Links a chests room to its 3D models by index: cell i, the chest whose Index() is i and model i
 * belong together. After LinkWithUI, the room's events drive the animators through ShowChests and
 * the opening handlers. Independently of those events, Update switches the scene on and off with
 * the room, matches the render texture to the room's canvas camera and moves the models to their
 * cells. Whoever displays the texture follows it through RenderTextureChanged.
 */
#include "meta/chests/world_chests.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/ui/canvas.hpp"
#include "meta/chests/chests_controller.hpp"

namespace Game::Scripts::Runtime::Chests {

ENGINE_REGISTER(WorldChest, "Game.Scripts.Runtime.Chests.WorldChest", "Game.Scripts.Runtime",
                .Field("_scalable", &WorldChest::_scalable)
                .Field("_animator", &WorldChest::_animator)
                .Field("_visibleBool", &WorldChest::_visibleBool)
                .Field("_appearTrigger", &WorldChest::_appearTrigger)
                .Field("_openTrigger", &WorldChest::_openTrigger))
ENGINE_REGISTER(WorldChestsController, "Game.Scripts.Runtime.Chests.WorldChestsController", "Game.Scripts.Runtime",
                .Field("_chestsParent", &WorldChestsController::_chestsParent)
                .Field("_chestsRenderCamera", &WorldChestsController::_chestsRenderCamera)
                .Field("_renderDistanceMultiplier", &WorldChestsController::_renderDistanceMultiplier)
                .Field("_chestsAppearDelay", &WorldChestsController::_chestsAppearDelay)
                .Field("_light", &WorldChestsController::_light)
                .Field("_chestsScaleSynkMultiply", &WorldChestsController::_chestsScaleSynkMultiply)
                .Field("_colorFormat", &WorldChestsController::_colorFormat)
                .Field("_stencilBufferFormat", &WorldChestsController::_stencilBufferFormat)
                .Field("_referenceSize", &WorldChestsController::_referenceSize)
                .Field("_updateCameraSize", &WorldChestsController::_updateCameraSize))

namespace {
// Reads as none once the controller is destroyed, so the next chests scene can register its own.
Engine::Ref<WorldChestsController>& InstanceRef() {
  static Engine::Ref<WorldChestsController> instance;
  return instance;
}
// A static reset clears the reference, so a controller from before it cannot make the next Awake
// throw.
ENGINE_STATIC_RESET([] { InstanceRef().Reset(); })

void SetActive(Engine::Component* component, bool active) {
  // Update comes through here every frame, so an object already in the wanted state is left alone.
  if (component && component->gameObject()->activeSelf() != active) component->gameObject()->SetActive(active);
}
}  // namespace

// The authored names are hashed once here; changing them after Awake has no effect on the animator
// calls.
void WorldChest::Awake() {
  visibleId_ = Engine::Animator::StringToHash(_visibleBool);
  appearId_ = Engine::Animator::StringToHash(_appearTrigger);
  openId_ = Engine::Animator::StringToHash(_openTrigger);
}

void WorldChest::Hide() {
  if (Engine::Animator* animator = _animator.Get()) animator->SetBool(visibleId_, false);
}

// Sets the lasting bool as well as the one-shot trigger; Hide later undoes only the bool.
void WorldChest::Appear() {
  if (Engine::Animator* animator = _animator.Get()) {
    animator->SetBool(visibleId_, true);
    animator->SetTrigger(appearId_);
  }
}

void WorldChest::Open() {
  if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(openId_);
}

void WorldChest::UpdateScalable(const Engine::Vector3& size) {
  if (Engine::Transform* scalable = _scalable.Get()) scalable->SetLocalScale(size);
}

WorldChestsController* WorldChestsController::Instance() { return InstanceRef().Get(); }

ChestsController* WorldChestsController::LinkedUI() const { return ui_.Get(); }

void WorldChestsController::Awake() {
  if (WorldChestsController* other = InstanceRef().Get(); other && other != this)
    throw Engine::InvalidOperationError("WorldChestsController: another 3D chests scene is already loaded");
  InstanceRef() = this;
  chests_.clear();
  // The order in which the children are found becomes the model index, so rearranging them in the
  // scene changes which cell each model follows.
  if (Engine::Transform* parent = _chestsParent.Get())
    for (WorldChest* chest : parent->GetComponentsInChildren<WorldChest>()) chests_.emplace_back(chest);
  if (static_cast<int>(chests_.size()) != kChestsCount)
    throw Engine::InvalidOperationError(
        fmt::format("WorldChestsController: the scene needs {0} chest models, it has {1}", kChestsCount, chests_.size()));
}

void WorldChestsController::SetRenderTex(Engine::RenderTexture* texture) {
  renderTex_ = texture;
  if (Engine::Camera* camera = _chestsRenderCamera.Get()) camera->SetTargetTexture(texture);
  RenderTextureChanged.Raise(this, texture);
}

void WorldChestsController::LinkWithUI(ChestsController* ui) {
  // Linking the same room twice throws too, which keeps its handlers from being added a second
  // time. A destroyed room reads as none and can be replaced.
  if (ui_.Get()) throw Engine::InvalidOperationError("WorldChestsController: a chests room is already linked");
  ui_ = ui;
  if (!ui) return;
  ui->ChestOpeningStarted.Add(this, [this](Chest* chest) {
    if (!chest) return;
    // A negative index turns into a huge unsigned value, so the single bound check below rejects
    // it as well.
    const auto index = static_cast<std::size_t>(chest->Index());
    if (index < chests_.size())
      if (WorldChest* model = chests_[index].Get()) model->Open();
  });
  ui->ChestOpeningEnded.Add(this, [this](Chest* chest) {
    if (!chest) return;
    const auto index = static_cast<std::size_t>(chest->Index());
    // Switches the whole object off once the chest is open; it stays off until ResetChests
    // activates it for the next showing.
    if (index < chests_.size())
      if (WorldChest* model = chests_[index].Get()) model->gameObject()->SetActive(false);
  });
  ui->ChestsAppearRequested.Add(this, [this] { ShowChests(); });
}

// A request during a running appearance stops it and starts over from the first model, so two
// sequences never trigger the same models.
void WorldChestsController::ShowChests() {
  if (appear_) StopCoroutine(appear_);
  appear_ = {};
  ResetChests();
  appear_ = StartCoroutine(AppearOneByOne());
}

bool WorldChestsController::Appearing() const { return Engine::Routines::IsRunning(appear_); }

void WorldChestsController::ResetChests() {
  for (const auto& ref : chests_)
    if (WorldChest* model = ref.Get()) {
      // Activated before Hide, because an opened chest's object is off and an animator on an
      // inactive object does not run.
      model->gameObject()->SetActive(true);
      model->Hide();
    }
}

Engine::Routine WorldChestsController::AppearOneByOne() {
  for (std::size_t i = 0; i < chests_.size(); ++i) {
    // Leaves a frame between the Hide in ResetChests and the first Appear; set within one frame,
    // the bool would go false and true again without the animator noticing. With a delay of 0.2,
    // the third model starts after about 0.4 seconds plus three frames.
    co_await Engine::NextFrame{};
    if (WorldChest* model = chests_[i].Get()) model->Appear();
    co_await Engine::Seconds(_chestsAppearDelay);
  }
  // Forgets the finished routine, so the next ShowChests has nothing to stop.
  appear_ = {};
}

void WorldChestsController::SetSceneActive(bool active) {
  SetActive(_chestsRenderCamera.Get(), active);
  SetActive(_chestsParent.Get(), active);
  SetActive(_light.Get(), active);
}

void WorldChestsController::Update() {
  ChestsController* ui = ui_.Get();
  const bool enabled = ui && ui->isActiveAndEnabled();
  // Runs before the check for a room, so without one the camera, the models and the light are
  // switched off too.
  SetSceneActive(enabled);
  if (!ui) return;
  Engine::Camera* render = _chestsRenderCamera.Get();
  if (_updateCameraSize && render) {
    const int height = render->pixelHeight();
    const float ratio = height > 0 ? static_cast<float>(render->pixelWidth()) / (_referenceSize * static_cast<float>(height))
                                   : 0.f;
    render->SetOrthographicSize(std::max(_referenceSize, ratio) * 0.5f);
  }
  // A hidden room holds no texture; the first frame it is enabled again takes a new one.
  if (!enabled) {
    DisposeRenderTexture();
    return;
  }
  Engine::UI::Canvas* canvas = ui->ParentCanvas();
  Engine::Camera* world = canvas ? canvas->worldCamera.Get() : nullptr;
  // The canvas camera gives both the texture size and the cells' viewport positions, so nothing
  // below can work without it.
  if (!world) throw Engine::InvalidOperationError("WorldChestsController: the chests room's canvas has no camera");
  // Comes before the placement, so the render camera already has its target when viewport points
  // are converted through it.
  UpdateRenderTexture(world->pixelWidth(), world->pixelHeight());
  if (render) PlaceModels(*ui);
}

// Expects the canvas, its camera and the render camera to exist; Update checks all three before
// calling.
void WorldChestsController::PlaceModels(ChestsController& ui) {
  Engine::UI::Canvas* canvas = ui.ParentCanvas();
  Engine::Camera* world = canvas->worldCamera.Get();
  Engine::Camera* render = _chestsRenderCamera.Get();
  const float depth = canvas->planeDistance * _renderDistanceMultiplier;
  const auto& cells = ui.Chests();
  // Stops at the shorter list, so surplus cells or models are left as they are.
  for (std::size_t i = 0; i < cells.size() && i < chests_.size(); ++i) {
    Chest* cell = cells[i].Get();
    WorldChest* model = chests_[i].Get();
    if (!cell || !model) continue;
    // Viewport coordinates are fractions of the view, which carries a position from one camera to
    // the other: a cell at (0.25, 0.5) puts its model at the same fractions of the render view.
    // The cell's own depth is dropped for the common one.
    const Engine::Vector3 viewport = world->WorldToViewportPoint(cell->transform()->position());
    model->transform()->SetPosition(render->ViewportToWorldPoint(Engine::Vector3(viewport.x, viewport.y, depth)));
    // With the default factor of 10, a cell whose world scale is 0.5 gives the model's scalable
    // part a local scale of 5.
    model->UpdateScalable(cell->transform()->lossyScale() * _chestsScaleSynkMultiply);
  }
}

void WorldChestsController::UpdateRenderTexture(int width, int height) {
  const Engine::RenderTextureDescriptor descriptor(width, height, _colorFormat, _stencilBufferFormat);
  // Called every frame, so an unchanged size and format must end here; otherwise the texture would
  // be swapped each time.
  if (Engine::RenderTexture* current = renderTex_.Get(); current && current->descriptor() == descriptor) return;
  // On a size change listeners hear twice: first none, then the new texture.
  DisposeRenderTexture();
  SetRenderTex(Engine::RenderTexture::GetTemporary(descriptor));
}

// Does nothing without a texture, so OnDisable followed by OnDestroy releases it just once.
void WorldChestsController::DisposeRenderTexture() {
  Engine::RenderTexture* texture = renderTex_.Get();
  if (!texture) return;
  Engine::RenderTexture::ReleaseTemporary(texture);
  SetRenderTex(nullptr);
}

}  // namespace Game::Scripts::Runtime::Chests
