/*
 * Fills a shop page with item cells borrowed from the shops manager, pads it with placeholders,
 * and lets the player equip opened items or pay for a random closed one. Init supplies the
 * manager, the items and the equipped slot and must come before the page is enabled. Enabling
 * builds the grid, and disabling gives the cells back and cancels a running opening.
 * BeginItemOpening starts a routine that highlights the closed cells in shuffled order, then
 * charges the currency and opens the last one through OpenItem. The running handle and the
 * isOpeningItem_ flag keep openings from overlapping.
 */
#include "meta/shop/items_shop.hpp"

#include <algorithm>
#include <utility>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "meta/common/random_extensions.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/shop/shops_manager.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER(ItemsShop, "Game.Scripts.Runtime.Shop.ItemsShop", "Game.Scripts.Runtime",
                .Field("_itemsParent", &ItemsShop::_itemsParent)
                .Field("_shopButton", &ItemsShop::_shopButton)
                .Field("_additionalShopButtons", &ItemsShop::_additionalShopButtons)
                .Field("_baseItemPrice", &ItemsShop::_baseItemPrice)
                .Field("_itemsPriceStep", &ItemsShop::_itemsPriceStep)
                .Field("_firstOpeningPause", &ItemsShop::_firstOpeningPause)
                .Field("_decreasePauseStep", &ItemsShop::_decreasePauseStep)
                .Field("_itemOpenFX", &ItemsShop::_itemOpenFX)
                .Field("_openingSelectionHaptic", &ItemsShop::_openingSelectionHaptic)
                .Field("_openingSelectionSound", &ItemsShop::_openingSelectionSound)
                .Field("_openingCompleteSelectionSound", &ItemsShop::_openingCompleteSelectionSound)
                .Field("_equipItemSound", &ItemsShop::_equipItemSound))

namespace {

// A page shows at least this many cells; placeholders fill the rest.
constexpr std::size_t kMinimumCells = 9;

void Raise(Tarnwick::Core::Runtime::Optional<ItemsShop::AudioEventReference>& sound) {
  if (sound.Enabled && sound.Value.HasReference()) sound.Value.Invoke();
}

}  // namespace

void ItemsShop::Init(ShopsManager* manager, const std::vector<Items::Item*>& items,
                     std::shared_ptr<Items::RuntimeItemBase> equippedItem) {
  // Must run while the old items_ and equippedItem_ are still in place, since the stored tokens
  // belong to them. It lets Init be called again without handlers being registered twice.
  Unsubscribe();
  equippedItem_ = std::move(equippedItem);
  if (equippedItem_)
    equippedToken_ = equippedItem_->Changed.Add(this, [this](Items::RuntimeItemBase* slot, Items::Item* previous,
                                                            Items::Item* next) {
      EquippedItemOnChanged(slot, previous, next);
    });
  items_.clear();
  for (Items::Item* item : items) {
    if (!item) continue;
    // A repeated item would take two cells and count twice towards the price, so just its first
    // place in the list is kept.
    const bool known = std::any_of(items_.begin(), items_.end(),
                                   [item](const Engine::Ref<Items::Item>& ref) { return ref.Get() == item; });
    if (!known) items_.emplace_back(item);
  }
  shopsManager_ = manager;
  // Tokens are added in the order of items_; Unsubscribe relies on both lists matching index by
  // index.
  for (const Engine::Ref<Items::Item>& ref : items_)
    itemTokens_.push_back(ref->PersistenStateChanged.Add(
        this, [this](Items::Item* item, Items::ItemPersistentState before, Items::ItemPersistentState after) {
          ItemOnPersistenStateChanged(item, before, after);
        }));
}

void ItemsShop::Unsubscribe() {
  if (equippedItem_) equippedItem_->Changed.Remove(equippedToken_);
  equippedToken_ = {};
  // Before any Init both lists are empty and this does nothing. An item that no longer exists is
  // skipped, and its token is dropped with the rest.
  for (std::size_t i = 0; i < itemTokens_.size() && i < items_.size(); ++i)
    if (Items::Item* item = items_[i].Get()) item->PersistenStateChanged.Remove(itemTokens_[i]);
  itemTokens_.clear();
}

// Null when no button is authored or the component does not implement the interface.
IShopItemOpenButton* ItemsShop::ShopButton() const { return dynamic_cast<IShopItemOpenButton*>(_shopButton.Get()); }

std::vector<ShopItemUI*> ItemsShop::GetItemsUIPresets() const {
  std::vector<ShopItemUI*> out;
  if (Engine::Transform* parent = _itemsParent.Get()) out = parent->gameObject()->GetComponentsInChildren<ShopItemUI>();
  return out;
}

// Works from the cells on show, so a page that has released its cells yields an empty list.
// Placeholders live in their own list and don't appear here.
std::vector<ShopItemUI*> ItemsShop::GetClosedItems() const {
  std::vector<ShopItemUI*> out;
  for (const Engine::Ref<ShopItemUI>& ref : itemCells_) {
    ShopItemUI* cell = ref.Get();
    if (cell && cell->CurrentItem() && !Items::ItemExtensions::GetOpenedState(*cell->CurrentItem()))
      out.push_back(cell);
  }
  return out;
}

bool ItemsShop::HasClosedItems() const {
  // From the items, not the cells: a hidden page has released its cells, and
  // the shop badge still asks it.
  return std::any_of(items_.begin(), items_.end(), [](const Engine::Ref<Items::Item>& ref) {
    const Items::Item* item = ref.Get();
    return item && !Items::ItemExtensions::GetOpenedState(*item);
  });
}

// The base price applies when exactly one item is open. With a base of 100 and a step of 50, three
// opened items give 100 + 50 * 2 = 200, and none opened gives 50.
std::int32_t ItemsShop::CalcualteCurrentItemPrice() const {
  std::int64_t opened = 0;
  for (const Engine::Ref<Items::Item>& ref : items_)
    if (const Items::Item* item = ref.Get(); item && Items::ItemExtensions::GetOpenedState(*item)) ++opened;
  // Authored prices are small; the wide sum only keeps a wild one from overflowing.
  const std::int64_t price = std::int64_t{_baseItemPrice} + std::int64_t{_itemsPriceStep} * (opened - 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, INT32_MIN, INT32_MAX));
}

void ItemsShop::OnEnable() {
  if (!shopsManager_)
    throw Engine::InvalidOperationError(
        "ItemsShop: the page was enabled before its shops manager initialised it");
  CalculateCurrentItemPrice();
  UpdateItems();
  if (Engine::Component* button = _shopButton.Get()) button->gameObject()->SetActive(true);
  for (const Engine::Ref<Engine::SceneObject>& object : _additionalShopButtons)
    if (Engine::SceneObject* o = object.Get()) o->SetActive(true);
  // Raised last, so listeners find the price, the cells and the buttons already up to date.
  ActiveStateChanged.Raise(this, true);
}

// Item and equipped-slot subscriptions stay in place while the page is hidden; OnDestroy or the
// next Init removes them.
void ItemsShop::OnDisable() {
  ReleaseItems();
  CancelItemOpening();
}

void ItemsShop::OnDestroy() { Unsubscribe(); }

void ItemsShop::ReleaseItems() {
  ShopsManager* manager = shopsManager_.Get();
  for (const Engine::Ref<ShopItemUI>& ref : itemCells_) {
    ShopItemUI* cell = ref.Get();
    if (!cell) continue;
    // The click handler comes off before the cell goes back, otherwise a cell lent out again would
    // still report its clicks to this page.
    cell->Clicked.Remove(this, &ItemsShop::ShopItemUIOnClicked);
    if (manager) manager->ReleaseItemUI(cell);
  }
  itemCells_.clear();
  for (const Engine::Ref<ShopItemUI>& ref : comingSoonCells_)
    if (ShopItemUI* cell = ref.Get(); cell && manager) manager->ReleaseComingSoonItemUI(cell);
  comingSoonCells_.clear();
}

void ItemsShop::UpdateItems() {
  // Released before the checks below, so a rebuild can borrow the same cells again and an inactive
  // page ends up holding none.
  ReleaseItems();
  ShopsManager* manager = shopsManager_.Get();
  if (!manager || !isActiveAndEnabled()) return;
  Engine::Transform* parent = _itemsParent.Get();
  Items::Item* equipped = equippedItem_ ? equippedItem_->GetItem() : nullptr;
  for (const Engine::Ref<Items::Item>& ref : items_) {
    Items::Item* item = ref.Get();
    if (!item) continue;
    ShopItemUI* cell = manager->GetFreeItemUI();
    // When the manager has no further cell, the remaining items are left out and the grid stays
    // usable with those placed so far.
    if (!cell) break;
    cell->Clicked.Add(this, &ItemsShop::ShopItemUIOnClicked);
    cell->transform()->SetParent(parent, true);
    cell->transform()->SetLocalScale(Engine::Vector3(1.f));
    cell->Deselect();
    cell->SetItem(item);
    if (item == equipped) {
      selectedCell_ = cell;
      cell->Select();
    }
    itemCells_.emplace_back(cell);
  }
  // Counts the item cells actually placed: four items get five placeholders, and nine or more get
  // none.
  for (std::size_t count = itemCells_.size(); count < kMinimumCells; ++count) {
    ShopItemUI* cell = manager->GetFreeComingSoonItemUI();
    if (!cell) break;
    cell->transform()->SetParent(parent, false);
    cell->transform()->SetLocalPosition(Engine::Vector3(0.f));
    cell->transform()->SetLocalScale(Engine::Vector3(1.f));
    cell->Deselect();
    comingSoonCells_.emplace_back(cell);
  }
}

void ItemsShop::ShopItemUIOnClicked(ShopItemUI* cell, Engine::UI::PointerEventData&) {
  Items::Item* item = cell ? cell->CurrentItem() : nullptr;
  // A click on a closed item does nothing; closed items are opened by OpenItem and not by tapping
  // them.
  if (!item || !Items::ItemExtensions::GetOpenedState(*item) || !equippedItem_) return;
  const Items::Item* equipped = equippedItem_->GetItem();
  // Compared before Equip, because afterwards the slot would already hold the clicked item and the
  // sound would not play. Tapping the item already equipped stays silent.
  if (!equipped || equipped->GUID() != item->GUID()) Raise(_equipItemSound);
  Items::ItemExtensions::Equip(item, *equippedItem_);
}

void ItemsShop::BeginItemOpening(const Tarnwick::MVVM::Runtime::Property<int>& currency) {
  if (openingRoutine_.IsRunning())
    throw Engine::InvalidOperationError("ItemsShop: an item is already being opened");
  openingCurrency_ = currency;
  // Set before the routine starts, because a routine with no closed cells finishes inside
  // StartCoroutine and clears the flag there. Setting it afterwards would leave the page marked as
  // opening.
  isOpeningItem_.SetValue(true);
  const Engine::RoutineHandle handle = StartCoroutine(ItemOpeningRoutine());
  // An opening with nothing to visit has already ended.
  if (isOpeningItem_.Value()) openingRoutine_ = handle;
}

Engine::Routine ItemsShop::ItemOpeningRoutine() {
  // Read once at the start, so the amount charged at the end is the one that applied when the
  // opening began, even if the price changes during the animation.
  const std::int32_t price = currentItemPrice_.Value();
  float pause = _firstOpeningPause;
  float decrease = _decreasePauseStep;
  rouletteCells_.clear();
  for (ShopItemUI* cell : GetClosedItems()) rouletteCells_.emplace_back(cell);
  Tarnwick::Core::Runtime::SystemRandom& random = RandomExtensions::Random();
  // Shuffles in place, swapping each position from the back with a random one at or before it.
  // Every closed cell is therefore visited once, and the one that lands last is the one opened.
  for (std::size_t i = rouletteCells_.size(); i > 1; --i)
    std::swap(rouletteCells_[i - 1], rouletteCells_[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(i)))]);
  std::size_t remaining = rouletteCells_.size();
  Engine::Ref<ShopItemUI> last;
  for (std::size_t i = 0; i < rouletteCells_.size(); ++i) {
    --remaining;
    Raise(remaining == 0 ? _openingCompleteSelectionSound : _openingSelectionSound);
    if (_openingSelectionHaptic.Enabled) Ropes::FeedbackUtility::Play(_openingSelectionHaptic.Value);
    // Kept as a reference and resolved again after the wait, since the cell may be gone by then.
    last = rouletteCells_[i];
    if (ShopItemUI* cell = last.Get()) cell->Highlight(pause);
    co_await Engine::Seconds(pause);
    // The step is halved each time, so pauses shorten quickly and then level off near the first
    // pause minus twice the step: 0.5 with a step of 0.1 gives 0.5, 0.4, 0.35, 0.325 and
    // approaches 0.3.
    pause -= decrease;
    decrease *= 0.5f;
  }
  rouletteCells_.clear();
  // Charging waits until the last pause is over, so a cancelled opening costs nothing. With no
  // closed cells, last is empty and neither payment nor opening happens.
  if (ShopItemUI* cell = last.Get()) {
    // No lower bound: the paying button is usable only while the price is covered.
    if (openingCurrency_.HasReference()) openingCurrency_.SetValue(openingCurrency_.Value() - price);
    OpenItem(cell);
  }
  EndItemOpeningRoutine();
}

void ItemsShop::EndItemOpeningRoutine() {
  // The handle is cleared before the flag changes, so a listener told that the opening ended can
  // start another one without BeginItemOpening throwing.
  openingRoutine_.Reset();
  isOpeningItem_.SetValue(false);
}

void ItemsShop::CancelItemOpening() {
  // Without a running opening there is nothing to undo, and the flag is left untouched. Stopping
  // the routine skips its own ending, so the cleanup is done here.
  if (!openingRoutine_.IsRunning()) return;
  StopCoroutine(openingRoutine_);
  rouletteCells_.clear();
  EndItemOpeningRoutine();
}

// Opens at once, with no charge and no animation. When no closed cell is shown the choice is null,
// which OpenItem ignores.
void ItemsShop::OpenRandomItem() { OpenItem(RandomExtensions::SelectRandomOrDefault(GetClosedItems())); }

void ItemsShop::OpenItem(ShopItemUI* cell) {
  if (!cell || !cell->CurrentItem() || !equippedItem_) return;
  // Held in a local because the calls below rebuild the grid, after which the cell may show a
  // different item.
  Items::Item* item = cell->CurrentItem();
  // Marked as opened first, so anything that reacts to the equip already sees the item as open.
  Items::ItemExtensions::SetOpenedState(*item, true);
  Items::ItemExtensions::Equip(item, *equippedItem_);
  // The equip rebuilt the grid; the cell object is where the item now shows.
  if (Engine::UI::ParticleImage* fx = _itemOpenFX.Get()) {
    fx->transform()->SetPosition(cell->transform()->position());
    fx->Play();
  }
}

}  // namespace Game::Scripts::Runtime::Shop
