#pragma once
// The game observer that opens items by playing: every completed level adds
// the remote fraction to the opening progress; the completion that brings it
// to 1 chooses a random closed item of a tag the selector picks. The item is
// not the player's until claimed in the opened-item panel; the next level
// load starts collecting again from 0.
//
// A parameter text that cannot be read is logged and the last good values
// stay (before any good text, a level adds nothing): the completion hooks run
// before the level's progress is saved.

#include <optional>
#include <string>

#include "binding/models/member_reference.hpp"
#include "engine/event.hpp"
#include "meta/itemopening/adaptable_items_opening_save.hpp"
#include "meta/itemopening/item_opening_params.hpp"
#include "meta/items/items_save.hpp"
#include "meta/menus/item_opening_seams.hpp"
#include "meta/observers/game_observer.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

// Parses a parameter text into the values, keeping the last good ones (and
// logging) when it cannot be read; an empty text has not arrived yet.
bool ReadItemOpeningParams(const std::string& raw, ItemOpeningValues& values, const Engine::Object* owner);

class ItemOpener final : public GameObservers::GameObserver, public Menus::IItemOpener {
  ENGINE_OBJECT(ItemOpener, GameObservers::GameObserver)
 public:
  void Init() override;
  void OnBeforeLevelLoad() override;
  void OnAfterLevelCompletion() override;
  void OnDestroy() override;

  TaggedOpenableItem* ItemOpening() const { return _openingSave ? _openingSave->OpenedItem() : nullptr; }
  const ItemOpeningValues& openingParams() const { return openingParams_; }

  float OpeningProgress() const override;
  float AddToItemOpeningProgress() const override { return openingParams_.AddToItemOpeningProgress; }
  const Items::ItemsTagSelector* Selector() const override { return _openingSave ? _openingSave->Selector() : nullptr; }
  Engine::Event<>& onParamChanged() override { return onParamChanged_; }
  Engine::Event<>& onItemsFilterChanged() override { return onItemsFilterChanged_; }

  // Authored.
  Engine::Ref<AdaptableItemsOpeningSave> _openingSave;
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  void UpdateABTestParams();
  void RawParamsOnValueChanged();

  ItemOpeningValues openingParams_;
  bool subscribed_ = false;
  Engine::Event<> onParamChanged_;
  Engine::Event<> onItemsFilterChanged_;
};

}  // namespace Game::Scripts::Runtime::ItemOpening
