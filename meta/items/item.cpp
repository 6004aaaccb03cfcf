/*
 * Stores an item's state, announces its changes, and spawns models tied to the item.
 * SetPersistentState compares, stores and only then raises the two events. SpawnModel checks the
 * copy for the wanted component before it places it and calls SetItemSource, after which
 * ItemSource can answer.
 */
#include "meta/items/item.hpp"

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Items {

ENGINE_REGISTER(ItemPersistentState, "Game.Scripts.Runtime.Items.ItemPersistentState", "Game.Scripts.Runtime",
                .Field("Opened", &ItemPersistentState::Opened))
ENGINE_REGISTER(ItemTag, "Game.Scripts.Runtime.Items.ItemTag", "Game.Scripts.Runtime")
ENGINE_REGISTER(Item, "Game.Scripts.Runtime.Items.Item", "Game.Scripts.Runtime",
                .Field("_guid", &Item::_guid)
                .Field("_tag", &Item::_tag)
                .Field("_persistentState", &Item::_persistentState)
                .Field("_icon", &Item::_icon)
                .Field("_closedIcon", &Item::_closedIcon))
ENGINE_REGISTER(ItemComponentBase, "Game.Scripts.Runtime.Items.ItemComponentBase", "Game.Scripts.Runtime")

namespace {
// A local static is built on first use, so the event is ready whatever the order of static
// initialisation.
Item::PersistentStateChangedCallback& StateChanged() {
  static Item::PersistentStateChangedCallback event;
  return event;
}
ENGINE_STATIC_RESET([] { StateChanged().Clear(); })
}  // namespace

std::string Item::GUID() const { return _guid.ValueOrNone().value_or(std::string()); }

Item::PersistentStateChangedCallback& Item::sPersistenStateChanged() { return StateChanged(); }

void Item::SetPersistentState(const ItemPersistentState& newState) {
  // Opening an item that is already open stops here, so listeners hear one change and not two.
  if (_persistentState == newState) return;
  const ItemPersistentState oldState = _persistentState;
  // Written before either event is raised, so a handler that reads the item finds the new state;
  // the old one survives only in the copy above.
  _persistentState = newState;
  sPersistenStateChanged().Raise(this, oldState, newState);
  PersistenStateChanged.Raise(this, oldState, newState);
}

ItemComponentBase* Item::SpawnModel(const Engine::Prefab* modelTemplate, Engine::Transform* parent,
                                    const Engine::TypeInfo& type) {
  if (!Engine::IsAlive(modelTemplate)) {
    Engine::Debug::LogError(fmt::format("Item {0}: no model template to spawn", name()), this);
    return nullptr;
  }
  Engine::SceneObject* copy = Engine::Instantiate(modelTemplate, parent);
  // The cast of a null pointer is null, so a missing component and one that is no
  // ItemComponentBase end in the same branch.
  auto* model = dynamic_cast<ItemComponentBase*>(copy->GetComponent(type));
  if (!model) {
    Engine::Destroy(copy);
    Engine::Debug::LogError(fmt::format("Item {0}: the template {1} has no {2} on its root", name(),
                                        modelTemplate->name(), type.fullName),
                            this);
    return nullptr;
  }
  copy->transform()->SetLocalPosition(Engine::Vector3(0.f));
  copy->transform()->SetLocalRotation(Engine::Quaternion(1.f, 0.f, 0.f, 0.f));
  model->SetItemSource(this);
  return model;
}

Item* ItemComponentBase::ItemSource() const {
  // The flag is tested rather than the reference, so a source never set is an error and not an
  // answer of none.
  if (!_sourceSet) throw Engine::InvalidOperationError("The item source of this model was never set.");
  return _itemSource.Get();
}

void ItemComponentBase::SetItemSource(Item* item) {
  // Both checks come before the writes, so a refused call leaves the source as it was. A second
  // call with none reports the source as already set.
  if (_sourceSet) throw Engine::InvalidOperationError("The item source of this model is already set.");
  if (!item) throw Engine::ArgumentNullError("item");
  _itemSource = item;
  _sourceSet = true;
}

}  // namespace Game::Scripts::Runtime::Items
