#pragma once
// A reward that opens and equips a random closed item. When no closed item
// is left it falls back to the currency rewards placed beside it (its
// alternatives): those are then shown, multiplied and claimed instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/core/optional.hpp"
#include "framework/packages/sdf_image.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/items_save.hpp"
#include "meta/items/items_tag_selector.hpp"
#include "meta/rewards/claimable_reward.hpp"

namespace Game::Scripts::Runtime::Rewards {

using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

class ClaimableItemReward : public Engine::Component, public IClaimableReward {
  ENGINE_OBJECT(ClaimableItemReward, Engine::Component)
 public:
  enum class TagSelectionType : std::int32_t { Direct = 0, Selector = 1 };
  // The key of the frame-safe tag pick: every item reward in one frame offers
  // the same tag.
  static constexpr std::string_view kFrameSafeKey = "claimable-item-reward";

  ClaimableItemReward() = default;

  bool IsAlternativeModifier() const override { return false; }
  // The item itself never grows; its alternatives do.
  bool IsCanMultiply() const override { return !_availableCache; }
  float CorrectionFactor() const override { return _correctionFactor; }
  void SetCorrectionFactor(float value) override;
  void SetCorrectionFactorWithoutNotify(float value) override;
  void UpdateUI() override;
  void ClaimReward(float multiply, std::function<void()> claimed) override;

  // Throw ArgumentOutOfRangeError for a selection outside TagSelectionType.
  bool HasAnyClosedItems() const;
  std::vector<Items::Item*> GetClosedItems() const;
  // Opens, shows and equips one random closed item, then reports the stored
  // claim after _completeDelay (even when this reward is disabled by then).
  // False, with nothing done, when no closed item is left.
  bool OpenAndClaimRandomItem();

  // The alternatives, collected once.
  const std::vector<ClaimableRewardRef>& AlternativeRewards();

  void OnDisable() override;

  // Authored.
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Engine::Ref<Items::InventorySave> _inventorySave;
  TagSelectionType _tagSelection = TagSelectionType::Direct;
  std::vector<Engine::Ref<Items::ItemTag>> _requaredItemTags;
  Engine::Ref<Items::ItemsTagSelector> _itemTagsSelector;
  bool _availableByAllTypes = false;
  Engine::Ref<Engine::SceneObject> _itemParent;
  Engine::Ref<Engine::UI::CanvasGroup> _closedItemImage;
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _rewardItemImage;
  float _showIconDelay = 0.01f;
  float _completeDelay = 1.f;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _beginAwardIssuance;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _rewardSound;
  std::vector<Engine::Ref<Engine::SceneObject>> _alternativeRewardsParents;

 private:
  void CollectAlternatives();
  void ClaimAlternatives(float multiply);
  void ShowAlternatives(bool show);
  // Shows the item or the alternatives, and caches which.
  void ShowAvailability(bool available);
  void ReportClaimed();

  float _correctionFactor = 0.f;
  std::vector<ClaimableRewardRef> _alternativeRewards;
  bool _alternativesCollected = false;
  bool _availableCache = false;
  bool _claimedItem = false;
  std::function<void()> _claimed;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _tween;
};
ENGINE_ENUM_TYPE(ClaimableItemReward::TagSelectionType)

}  // namespace Game::Scripts::Runtime::Rewards
