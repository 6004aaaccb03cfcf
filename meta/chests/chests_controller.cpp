/*
 * Runs the chests room from setup to reward. Awake gathers and numbers the cells and links the 3D
 * scene, and each enable schedules a fill for the next frame. A fill first raises an event so that
 * contents can be prepared, then resets each cell, fills it through a replaceable handler and
 * picks the best by worth. A click has to pass a second handler before the cell opens, and Grant
 * pays the reward only when the cell reports that its open has ended.
 */
#include "meta/chests/chests_controller.hpp"

#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "meta/chests/world_chests.hpp"
#include "meta/economy/balance.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Chests {

ENGINE_REGISTER(ChestsController, "Game.Scripts.Runtime.Chests.ChestsController", "Game.Scripts.Runtime",
                .Field("_bestRewardIcon", &ChestsController::_bestRewardIcon)
                .Field("_chestsRenderImage", &ChestsController::_chestsRenderImage)
                .Field("_openParticle", &ChestsController::_openParticle)
                .Field("_inventorySave", &ChestsController::_inventorySave)
                .Field("_openChestSound", &ChestsController::_openChestSound))

namespace {
void PlayAt(Engine::UI::ParticleImage* effect, const Engine::Vector3& position) {
  if (!effect) return;
  effect->transform()->SetPosition(position);
  effect->Play();
}
}  // namespace

void ChestsController::Awake() {
  canvas_ = Engine::UI::Canvas::Of(gameObject());
  if (!canvas_) throw Engine::InvalidOperationError("ChestsController: no canvas above the chests room");

  chests_.clear();
  for (Chest* chest : GetComponentsInChildren<Chest>()) {
    // The position in the order the children are returned; the content generator looks contents up
    // by this number.
    const int index = static_cast<int>(chests_.size());
    chests_.emplace_back(chest);
    chest->Init(index);
    chest->Clicked.Add(this, [this](Chest* clicked, int) { OnChestClicked(clicked); });
  }
  if (static_cast<int>(chests_.size()) != kChestsCount)
    throw Engine::InvalidOperationError(
        fmt::format("ChestsController: the room needs {0} chests, it has {1}", kChestsCount, chests_.size()));
  WorldChestsController* world = WorldChestsController::Instance();
  if (!world) throw Engine::InvalidOperationError("ChestsController: the 3D chests scene is not loaded");
  world->LinkWithUI(this);
  ShowRenderTexture(world->RenderTex());
  // The current texture is shown just above; this keeps the image right when the scene replaces it
  // later.
  world->RenderTextureChanged.Add(this, [this](WorldChestsController*, Engine::RenderTexture* texture) {
    ShowRenderTexture(texture);
  });
  // The list is reused by each swap, and room for all the cells up front means it need not grow.
  candidates_.reserve(kChestsCount);
}

void ChestsController::ShowRenderTexture(Engine::RenderTexture* texture) {
  if (Engine::UI::RawImage* image = _chestsRenderImage.Get()) image->texture = texture;
}

// The handle is kept so that a room disabled before the next frame cancels its fill.
void ChestsController::OnEnable() { populate_ = StartCoroutine(PopulateNextFrame()); }

void ChestsController::OnDisable() {
  if (populate_) StopCoroutine(populate_);
  populate_ = {};
}

Engine::Routine ChestsController::PopulateNextFrame() {
  co_await Engine::NextFrame{};
  // The wait is over, so the handle is dropped before the fill; an OnDisable raised during it then
  // finds nothing to stop.
  populate_ = {};
  PopulateChests();
}

void ChestsController::PopulateChests() {
  // Comes before any cell asks for content, because a listener may prepare the whole set here.
  BeforeChestsContentPopulated.Raise();
  for (const auto& ref : chests_) {
    Chest* chest = ref.Get();
    if (!chest) throw Engine::InvalidOperationError("ChestsController: a chest cell is gone");
    // Closes the cell and leaves an Empty content in it, so a handler that sets nothing is caught
    // by the check below instead of passing with the last round's content.
    chest->ResetState();
    ChestContentHandler(*chest);
    if (ChestContent::IsNullOrEmpty(chest->Content().get()))
      throw Engine::InvalidOperationError(
          fmt::format("ChestsController: chest {0} was given no content", chest->Index()));
  }
  Chest* best = nullptr;
  for (const auto& ref : chests_) {
    Chest* chest = ref.Get();
    // Strictly greater, so the earliest cell wins a tie: worths of 50, 99999 and 99999 make the
    // second cell the best.
    if (!best || chest->Content()->GetWorth() > best->Content()->GetWorth()) best = chest;
  }
  if (!best) throw Engine::InvalidOperationError("ChestsController: no chest can hold the best reward");
  bestRewardChest_ = best;
  Engine::Debug::Log(fmt::format("Chests room: best reward {0}", best->Content()->ToString()), this);
  if (auto* icon = _bestRewardIcon.Get()) icon->SetSDFSpriteReference(best->Content()->Icon());
  // Raised last, when all cells are filled and the best one is known, so listeners can read both.
  ChestsAppearRequested.Raise();
}

bool ChestsController::SwapBestRewardChest() {
  Engine::Debug::Log("Chests room: moving the best reward to another chest", this);
  Chest* best = bestRewardChest_.Get();
  candidates_.clear();
  // Opened cells are left out because their content has already been shown, and the best cell
  // because a swap with itself would change nothing.
  for (const auto& ref : chests_)
    if (Chest* chest = ref.Get(); chest && !chest->Opened() && chest != best) candidates_.push_back(chest);
  if (candidates_.empty() || !best) return false;
  Chest* picked = candidates_[static_cast<std::size_t>(random_.Next(static_cast<std::int32_t>(candidates_.size())))];
  // Copied, since Content() returns a reference to the member that the next line overwrites. If
  // cell 2 holds the item and cell 5 an amount of 50, then afterwards cell 5 holds the item and
  // cell 2 the 50.
  std::shared_ptr<ChestContent> bestContent = best->Content();
  best->SetContent(picked->Content());
  picked->SetContent(std::move(bestContent));
  bestRewardChest_ = picked;
  return true;
}

void ChestsController::OnChestClicked(Chest* chest) {
  // An unset handler counts as a refusal, the same as one that returns false.
  if (!chest || !ChestOpenHandler || !ChestOpenHandler(*chest)) return;
  // The callback runs after the delay and the tween, when the room or the cell may be gone, so it
  // holds references and grants only if both still exist.
  const bool opened = chest->Open([self = Engine::Ref<ChestsController>(this), cell = Engine::Ref<Chest>(chest)] {
    ChestsController* controller = self.Get();
    Chest* opened = cell.Get();
    if (controller && opened) controller->Grant(*opened);
  });
  // An already opened cell refuses, so further clicks on it repeat neither the sound nor the
  // event.
  if (!opened) return;
  if (_openChestSound.Enabled && _openChestSound.Value.HasReference()) _openChestSound.Value.Invoke();
  ChestOpeningStarted.Raise(chest);
}

void ChestsController::Grant(Chest& chest) {
  const Engine::Vector3 position = chest.transform()->position();
  PlayAt(_openParticle.Get(), position);
  // Raised before the reward is applied: listeners still see the old balance and an item not yet
  // marked as opened by this grant.
  ChestOpeningEnded.Raise(&chest);
  // Holding a share keeps the content alive to the end of the grant, even if the cell is given
  // another one meanwhile.
  const std::shared_ptr<ChestContent> content = chest.Content();
  if (!content) return;
  switch (content->ContentMode()) {
    case ChestContent::Mode::Empty: return;
    case ChestContent::Mode::Currency: {
      auto currency = content->Currency();
      if (!currency.HasReference()) {
        Engine::Debug::LogError("Chests room: a currency content names no balance", this);
      } else {
        currency.SetValue(Economy::AddToBalance(currency.Value(), content->CurrencyAmount()));
      }
      // Outside the balance check, so the effects play at the cell even when the amount could not
      // be credited.
      if (const auto* particles = content->ParticleEffects())
        for (const auto& effect : *particles) PlayAt(effect.Get(), position);
      return;
    }
    case ChestContent::Mode::Item: {
      Items::Item* item = content->Item();
      if (!item) {
        Engine::Debug::LogError("Chests room: an item content names no item", this);
        return;
      }
      // Done before the inventory is looked up, so a missing inventory skips only the equip and
      // the item still counts as won.
      Items::ItemExtensions::SetOpenedState(*item, true);
      if (Items::InventorySave* inventory = _inventorySave.Get())
        Items::ItemExtensions::Equip(item, *inventory);
      else
        Engine::Debug::LogError("Chests room: no inventory to equip the won item into", this);
      return;
    }
  }
}

}  // namespace Game::Scripts::Runtime::Chests
