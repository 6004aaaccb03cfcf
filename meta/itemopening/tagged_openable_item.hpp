#pragma once
// The item being opened by level progress: a progress within [0, 1], the
// opened flag set once it reaches 1, and the item chosen for the opening.
// The legacy save kept the same state per weapon; its record is read once to
// carry the progress over.

#include <memory>

#include "engine/event.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "meta/items/runtime_item.hpp"
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

// The shared progress rule of both records; progress and isOpened are stored.
struct OpeningProgress {
  float progress = 0.f;
  bool isOpened = false;
  float lastProgress = 0.f;

  // Clamps, then tells the listeners; reaching 1 opens once.
  template <typename Self>
  void Set(Self& self, float value) {
    lastProgress = progress;
    progress = value < 0.f ? 0.f : (value > 1.f ? 1.f : value);
    self.ProgressChanged.Raise(self, lastProgress, progress);
    if (!isOpened && progress >= 1.f) {
      isOpened = true;
      self.Opened.Raise(self);
    }
  }
  void Reset() {
    isOpened = false;
    progress = 0.f;
  }
};

struct TaggedOpenableItem : Tarnwick::Saving::Runtime::AdaptableClass {
  ENGINE_TYPE(TaggedOpenableItem)
 public:
  TaggedOpenableItem() : RuntimeItem(std::make_shared<Items::RuntimeItem<Items::Item>>()) {}
  explicit TaggedOpenableItem(float progress) : TaggedOpenableItem() { SetProgress(progress); }
  TaggedOpenableItem(const TaggedOpenableItem&) = delete;
  TaggedOpenableItem& operator=(const TaggedOpenableItem&) = delete;

  float Progress() const { return state_.progress; }
  float LastProgress() const { return state_.lastProgress; }
  bool IsOpened() const { return state_.isOpened; }
  void SetProgress(float value) { state_.Set(*this, value); }
  // Back to collecting: no event, the last progress kept.
  void ResetProgress() { state_.Reset(); }

  Items::RuntimeItemBase* GetRuntimeItem() const { return RuntimeItem.get(); }
  bool IsValidItem() const { return RuntimeItem && RuntimeItem->GetItem(); }
  bool IsValidAndClosedItem() const;

  Engine::Event<TaggedOpenableItem&> Opened;
  Engine::Event<TaggedOpenableItem&, float, float> ProgressChanged;

  // Stored: the progress and flag, and the item as its GUID.
  std::shared_ptr<Items::RuntimeItem<Items::Item>> RuntimeItem;
  OpeningProgress state_;
};

// The legacy per-weapon record.
class OpenableItem {
 public:
  virtual ~OpenableItem() = default;
  virtual Items::RuntimeItemBase* GetRuntimeItem() const = 0;
  virtual float LastProgress() const = 0;
  virtual float Progress() const = 0;
  virtual void SetProgress(float value) = 0;
  virtual bool IsOpened() const = 0;
  virtual void Reset() = 0;
  bool IsValid() const {
    const Items::RuntimeItemBase* item = GetRuntimeItem();
    return item && item->GetItem();
  }
};

class WeaponOpenableItem final : public OpenableItem {
  ENGINE_TYPE(WeaponOpenableItem)
 public:
  WeaponOpenableItem() : RuntimeItem(std::make_shared<Items::RuntimeItem<Items::WeaponItem>>()) {}
  WeaponOpenableItem(const WeaponOpenableItem&) = delete;
  WeaponOpenableItem& operator=(const WeaponOpenableItem&) = delete;

  Items::RuntimeItemBase* GetRuntimeItem() const override { return RuntimeItem.get(); }
  float LastProgress() const override { return state_.lastProgress; }
  float Progress() const override { return state_.progress; }
  void SetProgress(float value) override { state_.Set(*this, value); }
  bool IsOpened() const override { return state_.isOpened; }
  void Reset() override { state_.Reset(); }

  Engine::Event<WeaponOpenableItem&> Opened;
  Engine::Event<WeaponOpenableItem&, float, float> ProgressChanged;

  std::shared_ptr<Items::RuntimeItem<Items::WeaponItem>> RuntimeItem;
  OpeningProgress state_;
};

struct Openings {
  ENGINE_TYPE(Openings)
 public:
  Openings() : Weapon(std::make_shared<WeaponOpenableItem>()) {}
  // Not copyable, so the save keeps it as an instance (as it reads it back)
  // rather than as a copied record.
  Openings(const Openings&) = delete;
  Openings& operator=(const Openings&) = delete;
  std::shared_ptr<WeaponOpenableItem> Weapon;
};

// The older save of the opening progress, read for the migration.
class ItemsOpeningSave final : public Tarnwick::Saving::Runtime::Saveable<std::shared_ptr<Openings>> {
  ENGINE_OBJECT(ItemsOpeningSave, Tarnwick::Saving::Runtime::SaveableBase)
 public:
  ItemsOpeningSave() { _file = std::make_shared<Openings>(); }
  Openings* Opening() const { return _file.get(); }
  void LoadDefault() override { _file = std::make_shared<Openings>(); }
};

}  // namespace Game::Scripts::Runtime::ItemOpening
