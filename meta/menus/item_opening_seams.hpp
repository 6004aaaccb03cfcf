#pragma once
// What the post-level menus need of the item opener, its progress bar and
// the weapon trial, which are built apart. The win menu and the pointed
// bar reach them through these interfaces; the components that implement
// them are found as components of the scene.

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "meta/items/items_tag_selector.hpp"

namespace Game::Scripts::Runtime::Menus {

// The item-opening progress bar of the win menu. When enabled it animates
// and raises BarLerpCompleted at the end (at once when there is nothing to
// show), and ItemOpened when the progress opened an item.
class IItemOpenerUI {
 public:
  virtual ~IItemOpenerUI() = default;
  virtual bool HasItemToShow() const = 0;
  virtual Engine::Event<>& ItemOpened() = 0;
  virtual Engine::Event<>& BarLerpCompleted() = 0;
};

// The item opener: progress toward the next item, and what each level adds.
class IItemOpener {
 public:
  virtual ~IItemOpener() = default;
  virtual float OpeningProgress() const = 0;
  virtual float AddToItemOpeningProgress() const = 0;
  // None when the opener has no selector.
  virtual const Items::ItemsTagSelector* Selector() const = 0;
  virtual Engine::Event<>& onParamChanged() = 0;
  virtual Engine::Event<>& onItemsFilterChanged() = 0;
};

// The weapon trial's decision per level.
class ITryWeaponProcessor {
 public:
  virtual ~ITryWeaponProcessor() = default;
  virtual bool ShouldOpen(int levelNumber) const = 0;
  virtual Engine::Event<>& onUpdatedParams() = 0;
};

// An interface kept across calls as the component's handle.
template <typename I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  explicit InterfaceRef(I* target) : object_(dynamic_cast<Engine::Object*>(target)) {}
  I* Get() const { return dynamic_cast<I*>(object_.Get()); }

 private:
  Engine::Ref<Engine::Object> object_;
};

}  // namespace Game::Scripts::Runtime::Menus
