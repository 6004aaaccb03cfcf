/*
 * Offers a random closed item and switches to the alternative rewards when none can be offered.
 * UpdateUI decides which of the two is on display and caches it in _availableCache; ClaimReward
 * acts on that cache, so UpdateUI has to run first, or the claim goes to the alternatives. An item
 * claim opens and equips at once and reports after a delay, while an alternative claim reports
 * when the last alternative has. _claimedItem holds the won item on screen until the component is
 * disabled.
 */
#include "meta/rewards/claimable_item_reward.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/delayed_call.hpp"
#include "framework/core/single_ext.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Rewards {

using Items::Item;
using Items::ItemTag;
using Tarnwick::Tweening::Runtime::ITween;
using Tarnwick::Tweening::Runtime::TweeningExtentions;

ENGINE_REGISTER_ENUM(ClaimableItemReward::TagSelectionType,
                     "Game.Scripts.Runtime.Rewards.ClaimableItemReward+TagSelectionType", "Game.Scripts.Runtime",
                     {"Direct", 0}, {"Selector", 1})
ENGINE_REGISTER(ClaimableItemReward, "Game.Scripts.Runtime.Rewards.ClaimableItemReward", "Game.Scripts.Runtime",
                .Field("_itemsSave", &ClaimableItemReward::_itemsSave)
                .Field("_inventorySave", &ClaimableItemReward::_inventorySave)
                .Field("_tagSelection", &ClaimableItemReward::_tagSelection)
                .Field("_requaredItemTags", &ClaimableItemReward::_requaredItemTags)
                .Field("_itemTagsSelector", &ClaimableItemReward::_itemTagsSelector)
                .Field("_availableByAllTypes", &ClaimableItemReward::_availableByAllTypes)
                .Field("_itemParent", &ClaimableItemReward::_itemParent)
                .Field("_closedItemImage", &ClaimableItemReward::_closedItemImage)
                .Field("_rewardItemImage", &ClaimableItemReward::_rewardItemImage)
                .Field("_showIconDelay", &ClaimableItemReward::_showIconDelay)
                .Field("_completeDelay", &ClaimableItemReward::_completeDelay)
                .Field("_beginAwardIssuance", &ClaimableItemReward::_beginAwardIssuance)
                .Field("_rewardSound", &ClaimableItemReward::_rewardSound)
                .Field("_alternativeRewardsParents", &ClaimableItemReward::_alternativeRewardsParents))

namespace {
// Marked noreturn so that HasAnyClosedItems may end in its default case without returning a value.
// A number outside the enumerators can still reach the switch through the authored field.
[[noreturn]] void ThrowSelection(ClaimableItemReward::TagSelectionType selection) {
  throw Engine::ArgumentOutOfRangeError("_tagSelection: " + std::to_string(static_cast<std::int32_t>(selection)));
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// Works in two steps: first the tags to draw from, either one picked by the selector or the
// authored list without its empty entries, then the items under those tags that are not opened
// yet.
std::vector<Item*> ClaimableItemReward::GetClosedItems() const {
  std::vector<const ItemTag*> tags;
  switch (_tagSelection) {
    case TagSelectionType::Selector:
      if (Items::ItemsTagSelector* selector = _itemTagsSelector.Get()) {
        // ClaimReward gets here twice in one frame, once to check and once to pick. The frame-safe
        // key gives both calls the same tag, so the pick draws from the group that was checked.
        Items::ItemsTagSelector::Tag tag = selector->FrameSafeSelect(std::string(kFrameSafeKey));
        // A selector without a candidate picks none: no tag, no items.
        if (const ItemTag* t = tag.Get()) tags.push_back(t);
      } else {
        Engine::Debug::LogError("ClaimableItemReward: no item tag selector; no item can be won", this);
      }
      break;
    case TagSelectionType::Direct:
      for (const Engine::Ref<ItemTag>& tag : _requaredItemTags)
        if (const ItemTag* t = tag.Get()) tags.push_back(t);
      break;
    default:
      ThrowSelection(_tagSelection);
  }
  std::vector<Item*> closed;
  const Items::ItemsSave* save = _itemsSave.Get();
  if (!save || tags.empty()) return closed;
  for (Item* item : save->QueryAllFiltered(tags))
    if (!Items::ItemExtensions::GetOpenedState(*item)) closed.push_back(item);
  return closed;
}

// With _availableByAllTypes the tag selection is ignored and each tag group among the registered
// items must still hold a closed item. If group A has one closed item and group B has none, the
// result is false although an item of A could be won. The result can also be true while
// GetClosedItems is empty, which is why ClaimReward checks again.
bool ClaimableItemReward::HasAnyClosedItems() const {
  if (_availableByAllTypes) {
    const Items::ItemsSave* save = _itemsSave.Get();
    if (!save) return false;
    // Tag -> whether the group still holds a closed item.
    std::map<const ItemTag*, bool> groups;
    for (const Item* item : save->RegisteredItems()) {
      bool& open = groups[item->Tag()];
      // Despite its name, open turns true once the group has shown a closed item. A new map entry
      // starts as false, so a group of opened items alone stays false.
      open = open || !Items::ItemExtensions::GetOpenedState(*item);
    }
    // No group at all offers nothing either.
    return !groups.empty() &&
           std::all_of(groups.begin(), groups.end(), [](const auto& group) { return group.second; });
  }
  switch (_tagSelection) {
    case TagSelectionType::Selector: {
      const Items::ItemsTagSelector* selector = _itemTagsSelector.Get();
      return selector && selector->HasAnyClosedItems();
    }
    case TagSelectionType::Direct:
      return !GetClosedItems().empty();
    default:
      ThrowSelection(_tagSelection);
  }
}

void ClaimableItemReward::CollectAlternatives() {
  if (_alternativesCollected) return;
  _alternativesCollected = true;
  for (const Engine::Ref<Engine::SceneObject>& parent : _alternativeRewardsParents) {
    Engine::SceneObject* p = parent.Get();
    if (!p) continue;
    for (IClaimableReward* reward : p->GetComponentsInChildren<IClaimableReward>(true)) {
      // The slot skips exactly the rewards that carry this flag, so a flagged reward is not
      // claimed by the slot and by this reward both.
      if (!reward->IsAlternativeModifier()) continue;
      ClaimableRewardRef ref(reward);
      // If one listed parent lies inside another, or is listed twice, the same reward is found
      // again. A second entry would make ClaimAlternatives pay it twice.
      if (std::find(_alternativeRewards.begin(), _alternativeRewards.end(), ref) == _alternativeRewards.end())
        _alternativeRewards.push_back(ref);
    }
  }
}

const std::vector<ClaimableRewardRef>& ClaimableItemReward::AlternativeRewards() {
  CollectAlternatives();
  return _alternativeRewards;
}

void ClaimableItemReward::ShowAlternatives(bool show) {
  for (const Engine::Ref<Engine::SceneObject>& parent : _alternativeRewardsParents) SetActive(parent, show);
}

// Opening the last closed item makes HasAnyClosedItems false. Without the early return, a refresh
// after the claim would replace the item just won with the alternatives.
void ClaimableItemReward::UpdateUI() {
  if (_availableCache && _claimedItem) return;  // the won item stays on screen
  ShowAvailability(HasAnyClosedItems());
}

void ClaimableItemReward::ShowAvailability(bool available) {
  CollectAlternatives();
  // Hides the icon left by an earlier claim; OpenAndClaimRandomItem switches it on again after its
  // delay.
  if (Pellory::SDF::Runtime::SDFImage* image = _rewardItemImage.Get()) image->gameObject()->SetActive(false);
  _availableCache = available;
  SetActive(_itemParent, available);
  ShowAlternatives(!available);
  if (available) {
    // Puts the closed image back to full alpha and unit scale, whatever state an earlier showing
    // left it in.
    if (Engine::UI::CanvasGroup* closed = _closedItemImage.Get()) {
      closed->alpha = 1.f;
      closed->transform()->SetLocalScale(Engine::Vector3(1.f));
    }
    return;
  }
  for (const ClaimableRewardRef& reward : _alternativeRewards)
    if (IClaimableReward* r = reward.Get()) r->UpdateUI();
}

// The alternatives receive the factor even while an item is on offer, so they already hold it if a
// claim has to fall back on them.
void ClaimableItemReward::SetCorrectionFactorWithoutNotify(float value) {
  _correctionFactor = value;
  CollectAlternatives();
  for (const ClaimableRewardRef& reward : _alternativeRewards)
    if (IClaimableReward* r = reward.Get()) r->SetCorrectionFactorWithoutNotify(value);
}

void ClaimableItemReward::SetCorrectionFactor(float value) {
  if (Tarnwick::Core::Runtime::SingleExt::Approximately(value, _correctionFactor)) return;
  // The factor must reach the alternatives before UpdateUI, which redraws them with the factor
  // they hold.
  SetCorrectionFactorWithoutNotify(value);
  UpdateUI();
}

void ClaimableItemReward::ReportClaimed() {
  if (_claimed) _claimed();
}

void ClaimableItemReward::ClaimReward(float multiply, std::function<void()> claimed) {
  // Stored before anything else, because both claim paths read the action from this field.
  _claimed = std::move(claimed);
  if (_availableCache && GetClosedItems().empty()) {
    // The display promised an item that is gone since: give the alternatives.
    Engine::Debug::LogWarning("ClaimableItemReward: no closed item is left to open; the alternatives are claimed",
                              this);
    // Also sets _availableCache to false, which sends the claim into the alternatives branch
    // below.
    ShowAvailability(false);
  }
  if (!_availableCache) {
    ClaimAlternatives(multiply);
    return;
  }
  if (Tarnwick::Tweening::Runtime::TweenRunnerBase* runner = _beginAwardIssuance.Get()) {
    TweeningExtentions::ConstructTween(*runner, _tween, true);
    // The tween may complete after this component is destroyed; the handle then reads as null and
    // no sound is raised.
    Engine::Ref<ClaimableItemReward> self(this);
    _tween->AddOnCompleteIfAlive([self](ITween&) {
      ClaimableItemReward* reward = self.Get();
      if (reward && reward->_rewardSound.Enabled && reward->_rewardSound.Value.HasReference())
        reward->_rewardSound.Value.Invoke();
    });
    _tween->Push();
  }
  // Does not wait for the tween. The multiplier plays no part on this path.
  OpenAndClaimRandomItem();
  _claimedItem = true;
}

void ClaimableItemReward::ClaimAlternatives(float multiply) {
  CollectAlternatives();
  // Destroyed rewards are dropped before counting, since the completion needs exactly one report
  // for each claim made. With three entries and one destroyed, it waits for two.
  std::vector<IClaimableReward*> live;
  for (const ClaimableRewardRef& reward : _alternativeRewards)
    if (IClaimableReward* r = reward.Get()) live.push_back(r);
  Engine::Ref<ClaimableItemReward> self(this);
  // The stored action is read when the last report comes, so a newer claim's action wins.
  auto report = [self] {
    if (ClaimableItemReward* reward = self.Get()) reward->ReportClaimed();
  };
  if (live.empty()) {
    // Nothing would report: the slot would wait for good.
    Engine::Debug::LogWarning("ClaimableItemReward: no closed item and no alternative reward; the claim completes empty",
                              this);
    Tarnwick::Common::Runtime::DelayedCall::WaitForFrame(std::move(report));
    return;
  }
  auto completion = SharedCompletion(static_cast<int>(live.size()), std::move(report));
  for (IClaimableReward* reward : live) reward->ClaimReward(multiply, completion);
}

bool ClaimableItemReward::OpenAndClaimRandomItem() {
  std::vector<Item*> closed = GetClosedItems();
  if (closed.empty()) return false;
  // The upper bound has to be exclusive: for three closed items the index must be 0, 1 or 2.
  Item* item = closed[static_cast<std::size_t>(Engine::Random::Shared().Range(0, static_cast<int>(closed.size())))];
  if (Pellory::SDF::Runtime::SDFImage* image = _rewardItemImage.Get()) {
    image->SetSDFSpriteReference(item->GetIcon());
    Engine::Ref<Pellory::SDF::Runtime::SDFImage> shown(image);
    Tarnwick::Core::Runtime::CoroutineExt::WaitForSeconds(*this, _showIconDelay, [shown] {
      if (Pellory::SDF::Runtime::SDFImage* i = shown.Get()) i->gameObject()->SetActive(true);
    });
  }
  // Set within the claim call and not after the delays, so disabling the reward early does not
  // cost the player the item.
  Items::ItemExtensions::SetOpenedState(*item, true);
  if (Items::InventorySave* inventory = _inventorySave.Get()) Items::ItemExtensions::Equip(item, *inventory);
  else Engine::Debug::LogError("ClaimableItemReward: no inventory save; the item is opened but not equipped", this);
  // Reported even when this reward is disabled or gone by then.
  Tarnwick::Common::Runtime::DelayedCall::WaitForSeconds(_completeDelay, [claimed = _claimed] {
    // This is the copy taken at claim time, so a newer claim that replaces _claimed does not
    // change whom this one reports to.
    if (claimed) claimed();
  });
  return true;
}

// Clearing the flag lets the next UpdateUI judge availability afresh. A pending item report is not
// cancelled here.
void ClaimableItemReward::OnDisable() {
  _claimedItem = false;
  if (_tween) _tween->StopIfAlive(false);
}

}  // namespace Game::Scripts::Runtime::Rewards
