#pragma once
// An item of an exclusive user-interface group (T is the item type itself):
// opening and closing go through the item's group when it has one.

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/authored_event.hpp"

namespace Tarnwick::Components::Runtime {

template <typename T>
class GroupBase;

template <typename T>
class GroupItemBase : public Engine::Component {
 public:
  using Super = Engine::Component;
  using Items = std::vector<Engine::Ref<T>>;

  // Through the group when it is alive, else directly.
  void Open() {
    if (GroupBase<T>* group = _group.Get()) group->OpenItem(Self());
    else Open_Internal();
  }
  void Close() {
    if (GroupBase<T>* group = _group.Get()) group->CloseItem(Self());
    else Close_Internal();
  }

  // Stores the group and connects the code-side events to the authored ones.
  virtual T* Init(GroupBase<T>* group) {
    _group = group;
    _onOpen.AddListener([this] { onOpened.Raise(); });
    _onClose.AddListener([this] { onClosed.Raise(); });
    return Self();
  }
  // otherItems: every item of the group. True when the item changed.
  virtual bool Close(const Items& otherItems) = 0;
  virtual bool Open(const Items& otherItems) = 0;
  virtual bool Open_Internal() = 0;
  virtual bool Close_Internal() = 0;

  GroupBase<T>* group() const { return _group.Get(); }

  // Authored; raised when the item opens / closes.
  Engine::UI::AuthoredEvent _onOpen;
  Engine::UI::AuthoredEvent _onClose;

  // Code-side, raised from the authored events once Init connected them.
  Engine::Event<> onOpened;
  Engine::Event<> onClosed;

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<GroupItemBase>("Tarnwick.Components.Runtime.GroupItemBase`1[[" + ItemName() + "]]",
                                           "Tarnwick.Components.Runtime")
            .Field("_onOpen", &GroupItemBase::_onOpen)
            .Field("_onClose", &GroupItemBase::_onClose)
            .Build();
    return info;
  }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

 protected:
  GroupItemBase() = default;

  // The item's C++ name: its registered record may still be under construction.
  static std::string ItemName() { return Engine::DotName(Engine::DemangledName(typeid(T))); }

  Engine::Ref<GroupBase<T>> _group;

 private:
  T* Self() { return static_cast<T*>(this); }
};

}  // namespace Tarnwick::Components::Runtime
