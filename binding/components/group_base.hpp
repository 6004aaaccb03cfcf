#pragma once
// A group of exclusive user-interface items (T is the item type), found on
// its direct children; it routes their opening and closing.

#include <algorithm>
#include <vector>

#include "binding/components/group_item_base.hpp"

namespace Tarnwick::Components::Runtime {

template <typename T>
class GroupBase : public Engine::Component {
 public:
  using Super = Engine::Component;
  using Items = std::vector<Engine::Ref<T>>;

  // Opens the item among _items; an item that opened is listed as opened.
  void OpenItem(T* item) {
    if (!item) return;
    if (item->Open(_items) && !Listed(item)) _openedItems.push_back(item);
  }
  // Closes the item; an item that closed is no longer listed.
  void CloseItem(T* item) {
    if (!item) return;
    if (item->Close(_items) && Listed(item))
      std::erase_if(_openedItems, [item](const Engine::Ref<T>& r) { return r.Get() == item; });
  }
  void CloseAllItems() {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (T* item = _items[i].Get()) CloseItem(item);
  }
  // _items := the first T of each direct child, in child order.
  virtual void RefreshItems() {
    _items.clear();
    for (Engine::Transform* child : transform()->children())
      if (T* item = child->gameObject()->template GetComponent<T>()) _items.push_back(item);
  }

  // Every item is given this group when the group wakes.
  void Awake() override {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (T* item = _items[i].Get()) item->Init(this);
  }

  const Items& items() const { return _items; }
  // Opened through the group and not closed through it since.
  const Items& openedItems() const { return _openedItems; }

  // Authored.
  Items _items;
  // True while the group closes its items at start-up.
  bool IsInitProcess = false;

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<GroupBase>(
            "Tarnwick.Components.Runtime.GroupBase`1[[" + Engine::DotName(Engine::DemangledName(typeid(T))) + "]]",
            "Tarnwick.Components.Runtime")
            .Field("_items", &GroupBase::_items)
            .Build();
    return info;
  }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

 protected:
  GroupBase() = default;

 private:
  bool Listed(const T* item) const {
    return std::any_of(_openedItems.begin(), _openedItems.end(),
                       [item](const Engine::Ref<T>& r) { return r.Get() == item; });
  }

  Items _openedItems;
};

}  // namespace Tarnwick::Components::Runtime
