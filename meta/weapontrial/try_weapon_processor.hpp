#pragma once
// The weapon trial's rule and items: whether the trial opens after a level
// (the remote ad-feature rule, and a tag with enough closed weapons), which
// weapons the carousel shows (the closed ones of one tag, in registry order,
// up to a maximum), and the preview of the weapon won.
//
// A parameter text that cannot be read is logged and the last good values
// stay; before any good text the trial never opens.

#include <string>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/event.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/items_save.hpp"
#include "meta/items/items_tag_selector.hpp"
#include "meta/keys/ad_feature_values.hpp"
#include "meta/menus/item_opening_seams.hpp"
#include "meta/ui/scene_service_registry.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

class TryWeaponProcessor final : public Engine::Component, public Menus::ITryWeaponProcessor, public UI::ISceneService {
  ENGINE_OBJECT(TryWeaponProcessor, Engine::Component)
 public:
  // The scene registry's processor; failing that (no registry above it, or
  // another registry woke later), the first one in the loaded scenes.
  static TryWeaponProcessor* Find();

  void OnEnable() override;
  void OnDisable() override;

  // Advances the tag selector once per call: callers keep the result.
  std::vector<Items::Item*> GetItems();
  // Previews the item in the fitting inventory slot; nothing is stored. None is ignored.
  void TempEquip(Items::Item* item);
  bool ShouldOpen(int levelNumber) const override;
  Engine::Event<>& onUpdatedParams() override { return onUpdatedParams_; }

  const Keys::AdFeatureValues& Params() const { return params_; }
  bool ParamsRead() const { return paramsRead_; }

  // Authored.
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Engine::Ref<Items::InventorySave> _inventorySave;
  Engine::Ref<Items::ItemsTagSelector> _itemsTagSelector;
  int _minItemsCount = 3;
  int _maxItemsCount = 6;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  void ReadParams();

  Keys::AdFeatureValues params_;
  bool paramsRead_ = false;
  Engine::Event<> onUpdatedParams_;
};

}  // namespace Game::Scripts::Runtime::WeaponTrial
