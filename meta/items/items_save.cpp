/*
 * Builds a registry of the authored items by identity and carries their opened flags to and from
 * the saved file. Register builds it before the base registration, since loading, saving and the
 * queries all walk _itemsDictionary. The items hold the live state: Serialize collects it from
 * them, Deserialize pushes it back, and _runtimeData is refilled on each pass.
 */
#include "meta/items/items_save.hpp"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace Game::Scripts::Runtime::Items {

ENGINE_REGISTER(ItemsSave, "Game.Scripts.Runtime.Items.ItemsSave", "Game.Scripts.Runtime",
                .Field("_items", &ItemsSave::_items))

bool ItemsSave::Register(Tarnwick::Saving::Runtime::SaveSystem& saveSystem) {
  BuildRegistry();
  return AdaptableSave::Register(saveSystem);
}

void ItemsSave::BuildRegistry() {
  // Cleared together, so registering again neither doubles the entries nor leaves stale positions
  // in the index.
  _itemsDictionary.clear();
  _itemsIndex.clear();
  for (std::size_t i = 0; i < _items.size(); ++i) {
    Item* item = _items[i].Get();
    if (!item) {
      Engine::Debug::LogError(fmt::format("ItemsSave {0}: the item at index {1} is missing", name(), i), this);
      continue;
    }
    std::string id = item->GUID();
    if (id.empty()) {
      Engine::Debug::LogError(fmt::format("ItemsSave {0}: the item {1} has no identity and is left out", name(),
                                          item->name()),
                              this);
      continue;
    }
    // The first item in the authored list wins, so the order of the list decides which duplicate
    // is kept.
    if (_itemsIndex.contains(id)) {
      Engine::Debug::LogError(fmt::format("ItemsSave: an item with the identity {0} is already registered; the "
                                          "later one ({1}) is left out.",
                                          id, item->name()),
                              this);
      continue;
    }
    // The size before the append is the position of the new entry, so this line must precede the
    // next. Skipped items take no position: a list of one good, one missing and one good item
    // gives 0 and 1. The index copies the text here; the next line moves it away.
    _itemsIndex.emplace(id, _itemsDictionary.size());
    _itemsDictionary.emplace_back(std::move(id), Engine::Ref<Item>(item));
  }
}

// An empty file takes the normal path, so each registered item goes back to not opened.
void ItemsSave::LoadDefault() { Deserialize({}); }

std::vector<ItemsSave::Entry> ItemsSave::Serialize() {
  // Starting from nothing drops the entries of items that are no longer registered, so they do not
  // return in the next save.
  _runtimeData.Clear();
  for (const auto& [id, ref] : _itemsDictionary)
    if (Item* item = ref.Get()) _runtimeData.Set(id, Engine::ToValue(item->GetPersistentState()));
  return _runtimeData.ToSave();
}

void ItemsSave::Deserialize(std::vector<Entry> file) {
  // A repeated key (a damaged file) keeps its first value: the other items
  // of the file are not lost over it.
  _runtimeData.Clear();
  for (const Entry& entry : file) {
    if (_runtimeData.ContainsKey(entry.key)) {
      Engine::Debug::LogError(fmt::format("ItemsSave {0}: the file names the item {1} twice; the first is kept",
                                          name(), entry.key),
                              this);
      continue;
    }
    _runtimeData.Add(entry.key, entry.value);
  }
  // The list is moved away here, so it must come after the loop that reads it.
  SetFile(std::move(file));
  for (const auto& [id, ref] : _itemsDictionary) {
    Item* item = ref.Get();
    if (!item) continue;
    // An item the file does not name gets this value too, so a flag left from an earlier load is
    // cleared.
    ItemPersistentState state = ItemPersistentState::Default();
    if (const Engine::Value* stored = _runtimeData.Find(id)) {
      try {
        state = Engine::FromValue<ItemPersistentState>(*stored);
      } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("ItemsSave {0}: the state of the item {1} cannot be read ({2}); it "
                                            "loads as not opened",
                                            name(), id, error.what()),
                                this);
      }
    }
    // The setter raises events only for a flag that differs, so reloading an unchanged file is
    // silent.
    item->SetPersistentState(state);
  }
}

// Subclasses of the type match as well. The walk follows the order of registration, so the same
// list gives the same first item, on which the restoring of a slot relies.
Item* ItemsSave::Query(const Engine::TypeInfo& type) const {
  for (const auto& [id, ref] : _itemsDictionary)
    if (Item* item = ref.Get(); item && type.IsAssignableFrom(item->GetType())) return item;
  return nullptr;
}

std::vector<Item*> ItemsSave::QueryAll(const Engine::TypeInfo& type) const {
  std::vector<Item*> out;
  for (const auto& [id, ref] : _itemsDictionary)
    if (Item* item = ref.Get(); item && type.IsAssignableFrom(item->GetType())) out.push_back(item);
  return out;
}

// Tags are compared by address; passing none selects the items that have no tag.
std::vector<Item*> ItemsSave::QueryAllFiltered(const ItemTag* tag) const {
  std::vector<Item*> out;
  for (const auto& [id, ref] : _itemsDictionary)
    if (Item* item = ref.Get(); item && item->Tag() == tag) out.push_back(item);
  return out;
}

std::vector<Item*> ItemsSave::QueryAllFiltered(const std::vector<const ItemTag*>& tags) const {
  std::vector<Item*> out;
  for (const auto& [id, ref] : _itemsDictionary) {
    Item* item = ref.Get();
    // Each item is tested once against the whole list, so a repeated tag does not repeat the item,
    // and an empty list selects nothing.
    if (item && std::find(tags.begin(), tags.end(), item->Tag()) != tags.end()) out.push_back(item);
  }
  return out;
}

std::vector<Item*> ItemsSave::RegisteredItems() const {
  std::vector<Item*> out;
  out.reserve(_itemsDictionary.size());
  // References that no longer resolve are skipped, so the result can be shorter than the registry.
  for (const auto& [id, ref] : _itemsDictionary)
    if (Item* item = ref.Get()) out.push_back(item);
  return out;
}

}  // namespace Game::Scripts::Runtime::Items
