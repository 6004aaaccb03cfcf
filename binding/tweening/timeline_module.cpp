/*
 * Fires listed events once a tween's raw progress reaches their times. Activate copies the
 * timeline into a private queue, and OnUpdate removes entries as they fire, so the timeline, which
 * several modules may share, stays unchanged and can be replayed.
 */
#include "binding/tweening/timeline_module.hpp"

#include "binding/tweening/tween.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::Tweening::Runtime {

using EventDefinition = TimelineModule::EventDefinition;
using Timeline = TimelineModule::Timeline;

ENGINE_REGISTER(EventDefinition, "Tarnwick.Tweening.Runtime.TimelineModule+EventDefinition",
                "Tarnwick.Tweening.Runtime",
                .Field("time", &EventDefinition::time)
                    .Field("response", &EventDefinition::response))
ENGINE_REGISTER(Timeline, "Tarnwick.Tweening.Runtime.TimelineModule+Timeline", "Tarnwick.Tweening.Runtime",
                .Field("_events", &Timeline::_events))
ENGINE_REGISTER(TimelineModule, "Tarnwick.Tweening.Runtime.TimelineModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_timeline", &TimelineModule::_timeline))

EventDefinition::EventDefinition(float t, std::function<void()> action)
    : time(t), response(std::make_shared<Engine::UI::AuthoredEvent>()) {
  // An empty action would leave an uncallable listener, so the event is created without one.
  if (action) response->AddListener(std::move(action));
}

TimelineModule::TimelineModule() : _timeline(std::make_shared<Timeline>()) {}

TimelineModule* TimelineModule::Get(std::vector<EventDefinition> timelineEvents) {
  return Get(std::make_shared<Timeline>(std::move(timelineEvents)));
}

TimelineModule* TimelineModule::Get(std::shared_ptr<Timeline> timeline) {
  TimelineModule* m = GetInstance();
  m->_timeline = timeline ? std::move(timeline) : std::make_shared<Timeline>();
  return m;
}

void TimelineModule::Activate() {
  // Drops events left over from an earlier run before refilling.
  _eventsQueue.clear();
  if (_timeline) _eventsQueue.insert(_eventsQueue.end(), _timeline->begin(), _timeline->end());
}

void TimelineModule::OnUpdate(float) {
  Runtime::Tween* tween = Tween();
  if (!tween) throw Engine::InvalidOperationError("TimelineModule: updated before activation.");
  const float t = tween->RawProgress();
  // Walking backwards keeps erase from shifting entries not yet visited.
  for (std::size_t i = _eventsQueue.size(); i-- > 0;) {
    // An event at exactly t fires: time 0.5 is due at progress 0.5.
    if (_eventsQueue[i].time > t) continue;
    // Taken out before it runs, so that a listener reaching back into the
    // tween never fires it twice.
    std::shared_ptr<Engine::UI::AuthoredEvent> response = std::move(_eventsQueue[i].response);
    _eventsQueue.erase(_eventsQueue.begin() + static_cast<std::ptrdiff_t>(i));
    if (response) response->Invoke();
    // A listener may shrink the queue, for instance by reactivating the module. With i = 4 and one
    // entry left, i becomes 1 and the loop goes on at index 0.
    if (i > _eventsQueue.size()) i = _eventsQueue.size();
  }
}

void TimelineModule::CopyValuesTo(TimelineModule& to) const { to._timeline = _timeline; }

}  // namespace Tarnwick::Tweening::Runtime
