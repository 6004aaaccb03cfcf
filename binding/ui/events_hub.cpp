/*
 * Enabling turns the authored entries into listeners on their events; a listener holds its entry's
 * index, not the entry. The event and token pairs kept in subscriptions_ are what disabling uses
 * to detach them again.
 */
#include "binding/ui/events_hub.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(EventsHub::Entry, "Tarnwick.MVVM.Runtime.EventsHub+Entry", kLibrary,
                .Field("events", &EventsHub::Entry::events)
                .Field("response", &EventsHub::Entry::response))

ENGINE_REGISTER(EventsHub, "Tarnwick.MVVM.Runtime.EventsHub", kLibrary, .Field("_entries", &EventsHub::_entries))

void EventsHub::OnEnable() {
  // Drops leftover subscriptions first, so enabling twice in a row cannot make a response run
  // twice per raise.
  OnDisable();
  for (std::size_t e = 0; e < _entries.size(); ++e) {
    for (std::size_t i = 0; i < _entries[e].events.size(); ++i) {
      auto event = std::dynamic_pointer_cast<DataModelEvent<>>(_entries[e].events[i].Reference());
      if (!event) {
        Engine::Debug::LogError(fmt::format("EventsHub: entry {0}, event {1} points at no event; it is skipped", e, i),
                                this);
        continue;
      }
      // The response is read at each raise, so an entry edited later runs as edited.
      const Engine::EventToken token = event->Invoked().Add(this, [this, e] {
        // The index is checked at raise time because _entries may have shrunk since enabling.
        if (e < _entries.size()) _entries[e].response.Invoke();
      });
      subscriptions_.push_back({event, token});
    }
  }
}

void EventsHub::OnDisable() {
  // A destroyed event no longer locks and needs no removal.
  for (const Subscription& s : subscriptions_)
    if (auto event = s.event.lock()) event->Invoked().Remove(s.token);
  subscriptions_.clear();
}

}  // namespace Tarnwick::MVVM::Runtime
