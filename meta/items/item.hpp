#pragma once
// Items: the weapons and hands the player collects and equips. Each item is
// an authored asset with a stable identity (its GUID text, the key of every
// save that names it), a group tag, two icons and one piece of run-time
// state, its opened ("owned") flag, which the items save restores at start-up.
//
// A spawned item model carries an ItemComponentBase that remembers the item
// it came from; that source is set exactly once, right after instantiation.

#include <string>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/content.hpp"
#include "engine/event.hpp"
#include "engine/log.hpp"
#include "framework/core/guid_field.hpp"
#include "framework/packages/sdf_image.hpp"

namespace Game::Scripts::Runtime::Items {

using SDFSpriteReference = Pellory::SDF::Runtime::SDFSpriteReference;

// The saved state of one item.
struct ItemPersistentState {
  ENGINE_TYPE(ItemPersistentState)
 public:
  bool Opened = false;

  // Not opened.
  static ItemPersistentState Default() { return {}; }
  friend bool operator==(const ItemPersistentState&, const ItemPersistentState&) = default;
};

// The group an item belongs to (a shop page, a selector value); compared by identity.
class ItemTag final : public Engine::Asset {
  ENGINE_OBJECT(ItemTag, Engine::Asset)
};

class IIconProvider {
 public:
  virtual ~IIconProvider() = default;
  virtual const SDFSpriteReference& GetIcon() const = 0;
};

class ItemComponentBase;

class Item : public Engine::Asset, public IIconProvider {
  ENGINE_OBJECT(Item, Engine::Asset)
 public:
  // (item, old state, new state)
  using PersistentStateChangedCallback = Engine::Event<Item*, ItemPersistentState, ItemPersistentState>;

  // The identity text: the user-defined id when the field uses one, else the
  // GUID; empty when the asset names none (such an item cannot be saved).
  std::string GUID() const;
  ItemTag* Tag() const { return _tag.Get(); }
  const SDFSpriteReference& GetIcon() const override { return _icon; }
  const SDFSpriteReference& GetClosedIcon() const { return _closedIcon; }

  const ItemPersistentState& GetPersistentState() const { return _persistentState; }
  // Stores a different state and raises the static event, then this item's
  // own; an equal state changes nothing and raises nothing.
  void SetPersistentState(const ItemPersistentState& newState);

  // Raised for every item whose state changes, before the item's own event.
  static PersistentStateChangedCallback& sPersistenStateChanged();
  PersistentStateChangedCallback PersistenStateChanged;

  // Instantiates the template under the parent (local position zero, no
  // rotation) and makes this item the source of the T on its root. A
  // template without a T on its root is a content fault: the copy is
  // destroyed, an error logged, and none returned.
  template <typename T>
  T* Spawn(const Engine::Prefab* modelTemplate, Engine::Transform* parent);

  Tarnwick::Core::Runtime::GUIDField _guid;
  Engine::Ref<ItemTag> _tag;
  ItemPersistentState _persistentState;
  SDFSpriteReference _icon;
  SDFSpriteReference _closedIcon;

 private:
  ItemComponentBase* SpawnModel(const Engine::Prefab* modelTemplate, Engine::Transform* parent,
                                const Engine::TypeInfo& type);
};

// The component on every model spawned from an item.
class ItemComponentBase : public Engine::Component {
  ENGINE_OBJECT(ItemComponentBase, Engine::Component)
 public:
  // Throws InvalidOperationError before the source is set.
  Item* ItemSource() const;
  // Throws InvalidOperationError when a source is already set, and
  // ArgumentNullError for none.
  void SetItemSource(Item* item);
  bool ItemSourceSet() const { return _sourceSet; }

 private:
  Engine::Ref<Item> _itemSource;
  bool _sourceSet = false;
};

template <typename T>
T* Item::Spawn(const Engine::Prefab* modelTemplate, Engine::Transform* parent) {
  static_assert(std::is_base_of_v<ItemComponentBase, T>, "an item model carries an ItemComponentBase");
  return static_cast<T*>(SpawnModel(modelTemplate, parent, Engine::TypeOf<T>()));
}

}  // namespace Game::Scripts::Runtime::Items
