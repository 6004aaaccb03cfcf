#pragma once
// Saved references to one item: only the item's identity text is written;
// the resolved item is found again through the items save after loading.
// RuntimeItemBase is the class-independent side (the saved data's non-generic
// RuntimeItem), RuntimeItem<T> holds an item of class T.

#include <optional>
#include <string>
#include <type_traits>

#include "engine/event.hpp"
#include "engine/type_builder.hpp"
#include "meta/items/items_save.hpp"

namespace Game::Scripts::Runtime::Items {

class RuntimeItemBase {
  ENGINE_TYPE(RuntimeItemBase)
 public:
  // (reference, previous item, new item)
  using ChangedCallback = Engine::Event<RuntimeItemBase*, Item*, Item*>;

  RuntimeItemBase() = default;
  RuntimeItemBase(const RuntimeItemBase&) = delete;
  RuntimeItemBase& operator=(const RuntimeItemBase&) = delete;
  virtual ~RuntimeItemBase() = default;

  virtual Item* GetItem() const = 0;
  // Sets the item when it is of the reference's class, none otherwise.
  virtual void SetItem(Item* item) = 0;
  // Resolves ID; true when it names a registered item of the reference's
  // class (which is then set), false with nothing changed otherwise.
  virtual bool Load(const ItemsSave& itemsSave) = 0;
  // The item class the reference holds.
  virtual const Engine::TypeInfo& GetItemType() const = 0;
  // Whether the item is of the reference's class (a subclass included).
  virtual bool Accepts(const Item* item) const = 0;

  // Whether GetItemType is the type or derives from it: a weapon slot
  // answers true for WeaponItem and for Item.
  bool IsItemOfType(const Engine::TypeInfo& type) const { return type.IsAssignableFrom(GetItemType()); }
  // Whether the resolved item is a U.
  template <typename U>
  bool IsItemOfType() const {
    return dynamic_cast<U*>(GetItem()) != nullptr;
  }

  void InvokeChanged(Item* previousItem, Item* newItem) {
    if (Changed.HasSubscribers()) Changed.Raise(this, previousItem, newItem);
  }
  // A preview: raises Changed towards the item and changes nothing.
  void SetTempItem(Item* item) { InvokeChanged(GetItem(), item); }

  operator Item*() const { return GetItem(); }  // NOLINT: reads as its item

  // The referenced item's identity; none while the reference is empty.
  std::optional<std::string> ID;
  ChangedCallback Changed;

  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
};

namespace detail {
std::string RuntimeItemTypeName(const Engine::TypeInfo& itemType);
Engine::Value IdToValue(const std::optional<std::string>& id);
std::optional<std::string> IdFromValue(const Engine::Value& value);
}  // namespace detail

template <typename T>
class RuntimeItem final : public RuntimeItemBase {
  static_assert(std::is_base_of_v<Item, T>);

 public:
  T* Value() const { return _item.Get(); }
  operator T*() const { return Value(); }  // NOLINT: reads as its item

  Item* GetItem() const override { return _item.Get(); }
  void SetItem(Item* item) override { SetValue(dynamic_cast<T*>(item)); }
  // The same item changes nothing; another one (or none) is stored with its
  // identity and raises Changed.
  void SetValue(T* item) {
    T* previous = _item.Get();
    if (item == previous) return;
    _item = item;
    if (item) ID = item->GUID();
    else ID.reset();
    InvokeChanged(previous, item);
  }
  bool Load(const ItemsSave& itemsSave) override {
    T* found = nullptr;
    if (!ID || !itemsSave.TryGetItem(*ID, found)) return false;
    SetValue(found);
    return true;
  }
  const Engine::TypeInfo& GetItemType() const override { return Engine::TypeOf<T>(); }
  bool Accepts(const Item* item) const override { return dynamic_cast<const T*>(item) != nullptr; }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<RuntimeItem>(detail::RuntimeItemTypeName(Engine::TypeOf<T>()), "Game.Scripts.Runtime")
            .template Base<RuntimeItemBase>()
            .template Property<Engine::Value>(
                "ID", [](const RuntimeItem& r) { return detail::IdToValue(r.ID); },
                [](RuntimeItem& r, Engine::Value v) { r.ID = detail::IdFromValue(v); })
            .Build();
    return info;
  }

 private:
  Engine::Ref<T> _item;
};

}  // namespace Game::Scripts::Runtime::Items
