#pragma once
// Fires events at fixed points of a tween's first pass. An event's time is
// the raw progress (time over duration, not eased) at which it fires; each
// fires at most once per activation, and every event still due fires at the
// end of the first pass at the latest. Events due on the same update fire from
// the last listed to the first.

#include <functional>
#include <memory>
#include <vector>

#include "binding/tweening/tween_module.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/authored_event.hpp"

namespace Tarnwick::Tweening::Runtime {

class TimelineModule final : public TweenModule<TimelineModule> {
  ENGINE_TYPE(TimelineModule)
 public:
  struct EventDefinition {
    ENGINE_TYPE(EventDefinition)
   public:
    EventDefinition() = default;
    // A new event with `action` as its one listener.
    EventDefinition(float time, std::function<void()> action);

    float time = 0.f;  // raw progress, 0 to 1
    // Shared by copies of the definition, like the listeners it holds.
    std::shared_ptr<Engine::UI::AuthoredEvent> response;
  };

  class Timeline {
    ENGINE_TYPE(Timeline)
   public:
    Timeline() = default;
    explicit Timeline(std::vector<EventDefinition> events) : _events(std::move(events)) {}

    const std::vector<EventDefinition>& events() const { return _events; }
    std::vector<EventDefinition>::const_iterator begin() const { return _events.begin(); }
    std::vector<EventDefinition>::const_iterator end() const { return _events.end(); }

   private:
    std::vector<EventDefinition> _events;
  };

  TimelineModule();

  // A new timeline of these events, in this order.
  static TimelineModule* Get(std::vector<EventDefinition> timelineEvents);
  // That timeline, shared.
  static TimelineModule* Get(std::shared_ptr<Timeline> timeline);

  bool RelativeValues() const override { return false; }
  using TweenModule<TimelineModule>::Activate;
  void Activate() override;
  // Reads the tween's raw progress; the eased progress is not used.
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(TimelineModule& to) const override;

  const std::shared_ptr<Timeline>& timeline() const { return _timeline; }
  // The events still due.
  const std::vector<EventDefinition>& eventsQueue() const { return _eventsQueue; }

 private:
  std::shared_ptr<Timeline> _timeline;
  std::vector<EventDefinition> _eventsQueue;
};

}  // namespace Tarnwick::Tweening::Runtime
