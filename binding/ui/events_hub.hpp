#pragma once
// Runs authored responses when data-model events are raised, while enabled.

#include <memory>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/authored_event.hpp"

namespace Tarnwick::MVVM::Runtime {

class EventsHub : public Engine::Component {
  ENGINE_OBJECT(EventsHub, Engine::Component)
 public:
  struct Entry {
    ENGINE_TYPE(Entry)
   public:
    std::vector<Event<>> events;
    Engine::UI::AuthoredEvent response;  // runs once per raise of any of the events
  };

  EventsHub() = default;

  // Subscribes every entry to each of its events; a reference that points at
  // no event is logged and skipped.
  void OnEnable() override;
  // Leaves exactly the subscriptions made when enabled.
  void OnDisable() override;

  // Authored.
  std::vector<Entry> _entries;

 private:
  struct Subscription {
    std::weak_ptr<DataModelEvent<>> event;
    Engine::EventToken token;
  };
  std::vector<Subscription> subscriptions_;
};

}  // namespace Tarnwick::MVVM::Runtime
