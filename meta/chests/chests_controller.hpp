#pragma once
// The chests room's user interface: nine chest cells over the rendered 3D
// chests. Each time the room is enabled it fills the cells (one frame later)
// and marks the best reward; a click opens a chest when the handler allows
// it and grants its content when the chest's open tween ends.

#include <functional>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/particle_image.hpp"
#include "engine/ui/raw_image.hpp"
#include "framework/core/optional.hpp"
#include "framework/core/system_random.hpp"
#include "framework/packages/sdf_image.hpp"
#include "meta/chests/chest.hpp"
#include "meta/items/inventory_save.hpp"

namespace Game::Scripts::Runtime::Chests {

class ChestsController final : public Engine::Component {
  ENGINE_OBJECT(ChestsController, Engine::Component)
 public:
  static constexpr int kChestsCount = 9;
  using ChestOpenHandlerDelegate = std::function<bool(Chest&)>;
  using ChestHandlerDelegate = std::function<void(Chest&)>;
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

  ChestsController() = default;

  Engine::UI::Canvas* ParentCanvas() const { return canvas_.Get(); }
  const std::vector<Engine::Ref<Chest>>& Chests() const { return chests_; }
  Chest* BestRewardChest() const { return bestRewardChest_.Get(); }
  void SetBestRewardChest(Chest* chest) { bestRewardChest_ = chest; }

  Engine::Event<> BeforeChestsContentPopulated;
  Engine::Event<> ChestsAppearRequested;
  Engine::Event<Chest*> ChestOpeningStarted;
  Engine::Event<Chest*> ChestOpeningEnded;
  // May the chest open; always yes unless replaced.
  ChestOpenHandlerDelegate ChestOpenHandler = [](Chest&) { return true; };
  // Gives the chest its content; an empty one unless replaced.
  ChestHandlerDelegate ChestContentHandler = [](Chest& chest) { chest.SetContent(std::make_shared<ChestContent>()); };

  // Moves the best reward into another closed chest, picked at random; false
  // when there is none.
  bool SwapBestRewardChest();
  // Fills the cells now (the room does it one frame after it is enabled).
  // Throws when a cell is left empty.
  void PopulateChests();
  void OnChestClicked(Chest* chest);

  // Tests and tools may seed it.
  Tarnwick::Core::Runtime::SystemRandom& Random() { return random_; }

  // Needs a canvas above, nine active chest cells below and the 3D chests
  // scene; throws otherwise.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _bestRewardIcon;
  Engine::Ref<Engine::UI::RawImage> _chestsRenderImage;
  Engine::Ref<Engine::UI::ParticleImage> _openParticle;
  Engine::Ref<Items::InventorySave> _inventorySave;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _openChestSound;

 private:
  Engine::Routine PopulateNextFrame();
  void Grant(Chest& chest);
  void ShowRenderTexture(Engine::RenderTexture* texture);

  Engine::Ref<Engine::UI::Canvas> canvas_;
  std::vector<Engine::Ref<Chest>> chests_;
  Engine::Ref<Chest> bestRewardChest_;
  Engine::RoutineHandle populate_;
  Tarnwick::Core::Runtime::SystemRandom random_;
  std::vector<Chest*> candidates_;
};

}  // namespace Game::Scripts::Runtime::Chests
