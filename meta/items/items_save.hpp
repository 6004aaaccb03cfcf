#pragma once
// The registry of every item of the game, which also saves each item's
// opened flag. Its file holds one entry per registered item, keyed by the
// item's identity text: entries for items no longer in the game are
// dropped at the next save, items new to the game load as not opened.
//
// The registry is built when the save system registers its saves and does
// not change afterwards; its order (the authored one) is the order of every
// query.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/saving/adaptable_save.hpp"
#include "meta/items/item.hpp"

namespace Game::Scripts::Runtime::Items {

class ItemsSave final : public Tarnwick::Saving::Runtime::AdaptableSave {
  ENGINE_OBJECT(ItemsSave, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  // Builds the registry, then registers with the save system.
  bool Register(Tarnwick::Saving::Runtime::SaveSystem& saveSystem) override;
  // Fills the registry from _items: an item without an identity, or whose
  // identity an earlier item holds, is logged and left out.
  void BuildRegistry();

  void LoadDefault() override;
  std::vector<Entry> Serialize() override;
  // Every registered item takes its stored state, or not opened; an entry of
  // the wrong kind is logged and counts as absent.
  void Deserialize(std::vector<Entry> file) override;

  // False (and none) for an empty id, an id that names no registered item,
  // or an item that is not a T.
  template <typename T>
  bool TryGetItem(std::string_view id, T*& item) const {
    item = nullptr;
    if (id.empty()) return false;
    auto found = _itemsIndex.find(std::string(id));
    if (found == _itemsIndex.end()) return false;
    item = dynamic_cast<T*>(_itemsDictionary[found->second].second.Get());
    return item != nullptr;
  }

  // The first registered item that is a `type` (or derives from it); none
  // when there is none.
  Item* Query(const Engine::TypeInfo& type) const;
  template <typename T>
  T* Query() const {
    return static_cast<T*>(Query(Engine::TypeOf<T>()));
  }
  // Every registered item that is a `type`, in registry order.
  std::vector<Item*> QueryAll(const Engine::TypeInfo& type) const;
  template <typename T>
  std::vector<T*> QueryAll() const {
    std::vector<T*> out;
    for (Item* item : QueryAll(Engine::TypeOf<T>())) out.push_back(static_cast<T*>(item));
    return out;
  }
  std::vector<Item*> QueryAllFiltered(const Engine::TypeInfo& type) const { return QueryAll(type); }
  template <typename T>
  std::vector<T*> QueryAllFiltered() const {
    return QueryAll<T>();
  }
  // Every registered item of the tag, or of one of the tags.
  std::vector<Item*> QueryAllFiltered(const ItemTag* tag) const;
  std::vector<Item*> QueryAllFiltered(const std::vector<const ItemTag*>& tags) const;

  // The registered items in order; valid within the caller's call.
  std::vector<Item*> RegisteredItems() const;

  // Authored: every item of the game, in registry order.
  std::vector<Engine::Ref<Item>> _items;

 private:
  // Identity text -> item, in insertion order.
  std::vector<std::pair<std::string, Engine::Ref<Item>>> _itemsDictionary;
  std::unordered_map<std::string, std::size_t> _itemsIndex;
};

}  // namespace Game::Scripts::Runtime::Items
